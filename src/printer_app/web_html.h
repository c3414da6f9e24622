#pragma once

#include <string>
#include <string_view>

namespace keldo {

// Text as HTML shows it, inside an element or an attribute's double quotes: & < > " ' as
// character references, every other byte as it is (the page is UTF-8).
std::string HtmlEscaped(std::string_view text);

// Bytes as base64 (RFC 4648, with padding), for a data: URI.
std::string Base64Of(std::string_view bytes);

// Text as a URL's query value takes it: every byte but letters, digits and - . _ ~ as %XX.
std::string UrlEncoded(std::string_view text);

}  // namespace keldo
