#pragma once

#include <string>
#include <vector>

struct HKEY__;

namespace wincore {

// The "CLSID" value of "Mime\Database\Content Type\application/pdf" below root (the classes
// root in the program) as stored: at most 64 bytes, with its final NUL. False when the key or
// the value is missing or the value does not fit.
bool pdfContentTypeClsid(HKEY__ *root, std::string *bytes);

// The value names below ".pdf\OpenWithProgids" in index order, up to the first that cannot be
// read (a name of 128 bytes or more ends the list); empty without the key.
std::vector<std::string> pdfOpenWithProgIds(HKEY__ *root);

} // namespace wincore
