#include "platform/data/Xml.h"

namespace dressup {

bool ParseXml(std::string_view text, pugi::xml_document& doc, std::string& error) {
    const pugi::xml_parse_result result =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (result) {
        if (doc.document_element()) return true;
        error = "no document element";
        return false;
    }
    std::size_t offset = result.offset < 0 ? 0 : static_cast<std::size_t>(result.offset);
    if (offset > text.size()) offset = text.size();
    int line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    error = "line " + std::to_string(line) + ", column " + std::to_string(column) + " (offset " +
            std::to_string(offset) + "): " + result.description();
    return false;
}

}  // namespace dressup
