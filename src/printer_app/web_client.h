#pragma once

#include <pappl/pappl.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "printer_app/web_form.h"
#include "printer_app/web_html.h"
#include "printer_app/web_language.h"

namespace keldo {

// Shared by keldo's web pages: writing to the client's page, its language, and its form.

// Writes to the client's page.
class Html {
 public:
  explicit Html(pappl_client_t* client) : client_(client) {}
  Html& operator<<(std::string_view markup) {
    papplClientHTMLPuts(client_, std::string(markup).c_str());
    return *this;
  }
  Html& Text(std::string_view text) { return *this << HtmlEscaped(text); }

 private:
  pappl_client_t* client_;
};

// The texts in the language the client's Accept-Language asks for.
const PageTexts& TextsOfClient(pappl_client_t* client);

// A label from PAPPL's strings (the key itself when they have none), else the fallback.
std::string Localized(pappl_client_t* client, const std::string& key, std::string_view fallback);

// The fields of the form (or query) the client sent; token_valid says whether it carries the
// page's own token.
FormFields ReadForm(pappl_client_t* client, bool& token_valid);

// A field's value, empty when the form has none.
std::string FieldOf(const FormFields& fields, std::string_view name);

// The request's Content-Length, none when it has none or it is not a whole number.
std::optional<std::uint64_t> ContentLengthOf(http_t* http);

}  // namespace keldo
