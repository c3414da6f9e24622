#include "platform/error_messages.h"

#include <string_view>

#include "platform/encoding.h"

namespace keldo {
namespace {

struct Message {
  int number;
  std::string_view text;  // UTF-8 in the source; converted to CP932 on use
};

// The run-time error messages of the system, by error number.
constexpr Message kMessages[] = {
    {5, "引数が許される範囲ではありません(ERR=5)"},
    {6, "計算結果がオーバーフローしました(ERR=6)"},
    {11, "0 で除算しました(ERR=11)"},
    {14, "文字領域が足りません(ERR=14)"},
    {24, "デバイスから応答がありません(ERR=24)"},
    {25, "デバイスが異常です(ERR=25)"},
    {27, "用紙がありません(ERR=27)"},
    {53, "ファイルが見つかりません(ERR=53)"},
    {57, "I/O デバイス に異常があります(ERR=57)"},
    {62, "ファイルの終わりに達しました(ERR=62)"},
    {64, "ファイル名が不適切です(ERR=64)"},
    {68, "デバイスが準備されていません(ERR=68)"},
    {70, "ファイル･ディスクが書き込み禁止です(ERR=70)"},
    {75, "パス名が不適切です(ERR=75)"},
    {76, "パス名が見つかりません(ERR=76)"},
};

}  // namespace

std::string ErrorMessage(int number) {
  for (const Message& message : kMessages) {
    if (message.number == number) return Sjis(message.text);
  }
  return "(ERR=" + std::to_string(number) + ")";
}

}  // namespace keldo
