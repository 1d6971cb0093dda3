#include "platform/data/Xml.h"

namespace dressup {

namespace {

std::string Where(std::string_view text, std::ptrdiff_t at) {
    std::size_t offset = at < 0 ? 0 : static_cast<std::size_t>(at);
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
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + " (offset " +
           std::to_string(offset) + ")";
}

}  // namespace

bool ParseXml(std::string_view text, pugi::xml_document& doc, std::string& error) {
    const pugi::xml_parse_result result =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
    if (!result) {
        error = Where(text, result.offset) + ": " + result.description();
        return false;
    }
    // Parsed as a fragment so that what XML forbids at the top stays visible and is refused here:
    // text outside the document element (a declaration that lost its "<" reads as text) and
    // several document elements.
    int elements = 0;
    for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            error = Where(text, node.offset_debug()) + ": text outside the document element";
            return false;
        }
        if (node.type() == pugi::node_element && ++elements > 1) {
            error = Where(text, node.offset_debug()) + ": more than one document element";
            return false;
        }
    }
    if (elements == 0) {
        error = "no document element";
        return false;
    }
    return true;
}

}  // namespace dressup
