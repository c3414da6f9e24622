/*
 * Holds the two help texts: the page that the dialogue shows line by line, and the longer summary,
 * joined from five sections. Nothing here reads a switch, key or variable, so the wording has to
 * follow the code that does. Both functions return references or views to static storage, which
 * callers can keep without copying.
 */
#include "settings/usage_text.h"

#include <string>

namespace keldo {

// The strings are UTF-8 and carry no line ends, since RunDialogue writes each entry as a line of
// its own; an empty entry is a blank line.
const std::array<std::string_view, kUsageLineCount>& UsageLines() {
  // Static, because a reference to the array leaves the function. Neighbouring literals without a
  // comma between them form one entry, so a lost comma would join two lines. The array would then
  // be an entry short and still compile, with an empty line at its end.
  static constexpr std::array<std::string_view, kUsageLineCount> kLines = {
      "ＫＥＬＤＯ Ver1.0 "
      "では、ファイルによるデータ設定と、オプションスイッチによる設定が出来ます。",
      "",
      "＝＝データファイルによる設定＝＝",
      "データファイルはテキスト形式です。",
      "ファイル名は何でもいいです。起動時に、オプションスイッチで KELDO "
      "FFILENAME.EXTと指定します。",
      "最初のFはファイル名を現し、そのあとにファイル名を拡張子を省略せずに記述します。",
      "ファイル内には、初めに１行に１個パラメータを指定します。パラメータの指定が終わったら、次の行"
      "に半角*を続けて１０個以上記述します。",
      "その次の行からは、印字するバーコードデータを１行に１個記述します。",
      "必要な数だけ記述したら終わりです。ファイルの終了コードはありません。",
      "",
      "＝＝オプション＝＝",
      "Ｅ０：ＰＣＰＲプリンタ（初期値）　　Ｅ１：ＥＳＣ／Ｐプリンタ",
      "Ｈｎ：バーコードの幅をｎ行分とします。（初期値３）",
      "Ｎｎ：バーコードの細い線をｎドット分とします。（初期値２）",
      "Ｓ０：データの数字を印字しません。　Ｓ１：印字します。（初期値）",
      "Ｋｎ：バーコードの左側にｎ桁空白を置きます。（初期値６）",
      "Ｒｎ：１行に印字するバーコードの列数を指定します。（初期値は自動計算）",
      "Ｄｘｘｘｘｘｘ：印字するデータを指定します。",
      "オプションスイッチが何も指定されてない場合は、対話設定が出来ます。",
      "",
  };
  return kLines;
}

namespace {

// The values in brackets repeat the initial values in Settings: height 3, narrow dots 2, digits 1,
// margin 6, codes per row 0. They are plain text, so a changed initial value must be changed here
// too, and in the page above where it is named.
constexpr std::string_view kSwitches =
    "Usage: keldo [SWITCH]...    (no switch: the dialogue)\n"
    "Switches, one an argument (\"/\" or \"-\" may stand before the letter; the letters\n"
    "are read in upper case; blanks inside an argument belong to its value):\n"
    "  Ddata   print one barcode of data     Fname   print the items of the data file\n"
    "  F-      the data file from standard input (a file named - is F./-)\n"
    "  En      0 NEC PC-PR (default), other values Epson ESC/P\n"
    "  Hn      bar height in printer lines (3)   Nn  narrow element width in dots (2)\n"
    "  Sn      1 prints the data above the bars (1)  Kn  left margin in columns (6)\n"
    "  Rn      barcodes per row in file mode (0: as many as fit)\n";

// "Alone" matters for -h: ApplyOptions would read that slot as the switch H with an empty value.
// The double-hyphen words cannot clash in this way, since a second hyphen is no switch letter.
constexpr std::string_view kOptions =
    "Options: --help, --version; a bare -- is passed over. Alone, -h, -?, /?, help\n"
    "do what --help does, -v, -V, version what --version does.\n"
    "  --quiet  no messages of the run (set-up, each line, the end), no progress row;\n"
    "           warnings, error reports, the abort question and the dialogue stay\n"
    "  --settings  each setting below, its value and where it came from\n";

// Each key with the key of the old machine that it stands for, as the dialogue names it.
constexpr std::string_view kKeys =
    "Keys:\n"
    "  Ctrl+C  the STOP key (ＳＴＯＰキー): the abort question; held until Return\n"
    "          while an answer is typed\n"
    "  Ctrl+\\  the break (CTRL+C): the next typed answer ends the run\n"
    "  Ctrl+S  pause (CTRL+S); a character key goes on\n";

// Names, accepted values and defaults are repeated here by hand; the compiler cannot notice when
// they differ from what the program reads.
constexpr std::string_view kEnvironment =
    "Environment:\n"
    "  KELDO_PRN               the printer: a file or device, cups: or cups:QUEUE,\n"
    "                          socket://HOST[:PORT][/], ipp://HOST[:PORT]/PATH\n"
    "                          (ipps:// over TLS), or - for standard output\n"
    "                          (default: keldo.prn in the current directory)\n"
    "  KELDO_PORT              printer interface: prn (default), ppdev:/dev/parportN\n"
    "  KELDO_ESCP              the ESC/P set-up: japanese (default) or western\n"
    "  KELDO_CHECK             mod43: the modulo-43 check character after the data\n"
    "  KELDO_CODE39            full-ascii: all of ASCII, by the full-ASCII pairs\n"
    "  KELDO_CONSOLE_ENCODING  UTF-8, CP932, EUC-JP (default: the locale's or UTF-8)\n"
    "  KELDO_DATA_ENCODING     the data file: CP932 (default), UTF-8 or EUC-JP\n"
    "  KELDO_CARRIAGE          the carriage in inches, for a warning (default 13.6)\n"
    "  KELDO_ROW_PITCH         file mode: a row every so many inches (1.5, 1-7/16)\n"
    "  KELDO_PAGE_LENGTH       file mode: no row across the fold of forms this long\n"
    "  KELDO_CSV_COLUMN        the data file as CSV: its column, a number or a name\n"
    "  KELDO_CSV_HEADER        1: skip the header row of a column given by number\n"
    "  KELDO_CSV_COUNT         labels of each record: a number or a column's name\n"
    "These may also be NAME=value lines in /etc/keldo/keldo.conf and, winning over\n"
    "it, $XDG_CONFIG_HOME/keldo/keldo.conf (~/.config/keldo/keldo.conf); the\n"
    "environment wins over both.\n";

// The last three follow the shell's custom of 128 plus the signal number: 130 for SIGINT (2), 143
// for SIGTERM (15) and 129 for SIGHUP (1). Error numbers serve as the status themselves, so a
// number beyond 16 bits ends with 6.
constexpr std::string_view kExitStatus =
    "Exit status: 0 printed or the dialogue declined; 2 an unknown option; after an\n"
    "error report, its error number (5 to 76); 130 abort or break; 143 SIGTERM;\n"
    "129 SIGHUP.\n";

}  // namespace

std::string_view LinuxSummary() {
  // Joined on the first call and kept, so the returned view stays valid after the function ends.
  // The first section is made a string because two string views cannot be added. Each section ends
  // with its own line end and none is added between them; a new section needs one too.
  static const std::string kSummary = std::string(kSwitches) + std::string(kOptions) +
                                      std::string(kKeys) + std::string(kEnvironment) +
                                      std::string(kExitStatus);
  return kSummary;
}

}  // namespace keldo
