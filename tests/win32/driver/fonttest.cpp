// The system message font as SystemParametersInfoW reports it; the rule that turns it into the
// interface font is common's fontFromMessageFont, tested with the UI kit.
#include "messagefont.h"
#include "testrunner.h"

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
}
