/*
 * Reads what keldo's pages need from a PAPPL client: the language of its texts, translated labels,
 * the submitted form and the body's declared length. PAPPL's and CUPS's C results are copied into
 * C++ values, so callers have nothing to free.
 */
#include "printer_app/web_client.h"

#include <charconv>
#include <system_error>

namespace keldo {
namespace {

FormFields FieldsOf(int count, const cups_option_t* options) {
  FormFields fields;
  // When a name occurs twice, the later value replaces the earlier one.
  for (int i = 0; i < count; ++i) fields[options[i].name] = options[i].value;
  return fields;
}

}  // namespace

const PageTexts& TextsOfClient(pappl_client_t* client) {
  const char* header = httpGetField(papplClientGetHTTP(client), HTTP_FIELD_ACCEPT_LANGUAGE);
  return TextsOf(LanguageOf(header != nullptr ? header : ""));
}

std::string Localized(pappl_client_t* client, const std::string& key, std::string_view fallback) {
  const char* text = papplClientGetLocString(client, key.c_str());
  // Text equal to the key means no translation was found, so the fallback is used.
  return text != nullptr && key != text ? std::string(text) : std::string(fallback);
}

FormFields ReadForm(pappl_client_t* client, bool& token_valid) {
  cups_option_t* options = nullptr;
  const int count = papplClientGetForm(client, &options);
  token_valid = papplClientIsValidForm(client, count, options);
  FormFields fields = FieldsOf(count, options);
  // The fields are copies by now, and the token was checked on the options themselves, so they can
  // be freed.
  cupsFreeOptions(count, options);
  return fields;
}

std::string FieldOf(const FormFields& fields, std::string_view name) {
  const auto field = fields.find(name);
  return field != fields.end() ? field->second : "";
}

std::optional<std::uint64_t> ContentLengthOf(http_t* http) {
  const char* field = httpGetField(http, HTTP_FIELD_CONTENT_LENGTH);
  if (field == nullptr || *field == '\0') return std::nullopt;
  std::uint64_t length = 0;
  const std::string_view text = field;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
  // A number too large for 64 bits, a minus sign or trailing characters all give nullopt, just as
  // a missing header does.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return length;
}

}  // namespace keldo
