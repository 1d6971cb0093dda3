// XML documents: a thin layer over pugixml that turns a parse failure into a readable message.
// Callers walk elements and attributes with pugixml directly.
#pragma once

#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace dressup {

// Parses `text` (UTF-8) into `doc`. On failure returns false and sets `error` to, e.g.,
// "line 3, column 7 (offset 41): Error parsing start element tag"; a text without any element
// is a failure too. `doc` holds whatever was parsed before the fault.
bool ParseXml(std::string_view text, pugi::xml_document& doc, std::string& error);

}  // namespace dressup
