// The system message font and the rule that turns it into the interface font.
#include "messagefont.h"
#include "testrunner.h"
#include "uifontrule.h"

using namespace wincore;

TEST_CASE(messageFontOfWine)
{
    MessageFont font;
    REQUIRE(readMessageFont(&font), "SPI_GETNONCLIENTMETRICS with 504 bytes");
    CHECK_EQ(font.face, std::wstring(L"MS Shell Dlg"));
    CHECK_EQ(font.height, -11L);
    CHECK_EQ(font.weight, 400L);
    CHECK_EQ(static_cast<int>(font.italic), 0);
    CHECK_EQ(font.dpi, 96);
    const UiFont ui = uiFontFromMessageFont(font);
    CHECK_EQ(ui.pointSize, 8);
    CHECK_EQ(ui.pixelSize, -1);
}

TEST_CASE(pointSizeIsRoundedInSinglePrecisionAndTruncated)
{
    struct Case
    {
        long height;
        int dpi;
        int pointSize;
        int pixelSize;
    };
    const Case cases[] = {
        { -12, 96, 9, -1 }, // 9.5 truncated
        { -15, 120, 9, -1 }, // 9.5 truncated
        { -11, 96, 8, -1 }, // 8.25 + 0.5
        { -16, 96, 12, -1 }, // 12.5 truncated
        { -13, 96, 10, -1 }, // 9.75 + 0.5
        { -20, 144, 10, -1 },
        { -12, 0, 9, -1 }, // unknown resolution counts as 96
        { 13, 96, -1, 13 }, // a cell height is taken as pixels
        { 0, 96, -1, 0 },
    };
    for (const Case &c : cases) {
        MessageFont font;
        font.face = L"Segoe UI";
        font.height = c.height;
        font.dpi = c.dpi;
        font.weight = 400;
        const UiFont ui = uiFontFromMessageFont(font);
        CHECK_EQ(ui.pointSize, c.pointSize);
        CHECK_EQ(ui.pixelSize, c.pixelSize);
        CHECK_EQ(ui.family, std::wstring(L"Segoe UI"));
    }
}

TEST_CASE(weightClasses)
{
    const struct
    {
        long windows;
        int ui;
    } cases[] = {
        { 1000, 87 },
        { 900, 87 },
        { 899, 75 },
        { 700, 75 },
        { 699, 63 },
        { 600, 63 },
        { 599, 50 },
        { 550, 50 },
        { 400, 50 },
        { 399, 25 },
        { 100, 25 },
        { 0, 25 },
    };
    for (const auto &c : cases)
        CHECK_EQ(static_cast<int>(uiFontWeight(c.windows)), c.ui);
}

TEST_CASE(italicOnlyWhenTheByteIsOne)
{
    const struct
    {
        unsigned char byte;
        bool italic;
    } cases[] = { { 0, false }, { 1, true }, { 2, false }, { 255, false } };
    for (const auto &c : cases) {
        MessageFont font;
        font.height = -12;
        font.dpi = 96;
        font.italic = c.byte;
        CHECK_EQ(uiFontFromMessageFont(font).italic, c.italic);
    }
}
