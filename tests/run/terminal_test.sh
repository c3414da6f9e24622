#!/usr/bin/env bash
# keldo in a real terminal (tmux) and with piped input: the dialogue typed key by key, Ctrl+C while
# the printer takes nothing, the signals that end a run, and the terminal's modes given back.
# Usage: terminal_test.sh KELDO CASE [PACED_PRINTER]
set -uo pipefail
keldo=$1
case_name=$2
paced_printer=${3:-}
dir=$(mktemp -d)
sock="keldo-test-$$-$case_name"
cleanup() {
  tmux -L "$sock" kill-server 2>/dev/null
  [ -n "${reader_pid:-}" ] && kill "$reader_pid" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
export KELDO_CONSOLE_ENCODING=UTF-8 LANG=C.UTF-8 LC_ALL=C.UTF-8
export XDG_CONFIG_HOME="$dir/no-config"  # no configuration file of the user

fail() {
  echo "FAIL ($case_name): $*" >&2
  if tmux -L "$sock" has-session 2>/dev/null; then
    echo "--- screen ---" >&2
    tmux -L "$sock" capture-pane -p -t keldo >&2
  fi
  exit 1
}

# Polls until the command succeeds; slow machines get a generous deadline, fast ones no delay.
wait_for() {
  local deadline=$((SECONDS + 60))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}
screen() { tmux -L "$sock" capture-pane -p -t keldo; }
screen_has() { screen | grep -qF -- "$1"; }
# capture-pane drops the blanks at the end of a row.
row1_is() { [ "$(screen | head -n 1 | sed 's/[[:space:]]*$//')" = "$1" ]; }
row1_starts() { [[ "$(screen | head -n 1)" == "$1"* ]]; }
finished() { [ -s "$dir/status" ]; }
keys() { tmux -L "$sock" send-keys -t keldo "$@"; }

# Runs keldo with the given arguments in a fresh 100x30 UTF-8 terminal; the terminal's modes are
# kept before and after, the exit status in $dir/status.
start_in_terminal() {
  local command
  command="cd $(printf %q "$dir") && stty -g > before && ${launcher:-}$(printf '%q ' "$keldo" "$@");"
  command+=" echo \$? > status.tmp; stty -g > after; mv status.tmp status; exec sleep 600"
  tmux -L "$sock" -u -f /dev/null new-session -d -s keldo -x 100 -y 30 "bash -c $(printf %q "$command")" ||
    fail "tmux did not start"
}

# Like start_in_terminal, but keldo's process number is written to $dir/pid before it starts.
start_in_terminal_with_pid() {
  launcher="bash -c 'echo \$\$ > pid.tmp && mv pid.tmp pid && exec \"\$@\"' _ " start_in_terminal "$@"
}

# Sends the signal at the first moment keldo catches it: once the process runs keldo and its
# handler is in place (the SigCgt mask of /proc), with no sleep between the looks.
signal_at_start() {
  local signal=$1 number pid key value mask deadline=$((SECONDS + 60))
  number=$(kill -l "$signal")
  until [ -s "$dir/pid" ]; do ((SECONDS < deadline)) || fail "no process number"; done
  pid=$(cat "$dir/pid")
  until [ /proc/"$pid"/exe -ef "$keldo" ]; do ((SECONDS < deadline)) || fail "keldo did not start"; done
  for (( ; ; )); do
    mask=0
    while read -r key value; do [ "$key" = SigCgt: ] && mask=$((16#$value)); done <"/proc/$pid/status"
    (( (mask >> (number - 1)) & 1 )) && break
    ((SECONDS < deadline)) || fail "no handler of SIG$signal"
  done
  kill -"$signal" "$pid"
}

expect_end() {
  wait_for finished || fail "keldo did not end"
  [ "$(cat "$dir/status")" = "$1" ] || fail "exit status $(cat "$dir/status"), expected $1"
  [ "$(cat "$dir/before")" = "$(cat "$dir/after")" ] || fail "terminal modes not given back"
}

case "$case_name" in
  dialogue)
    start_in_terminal
    wait_for screen_has "対話設定に行きますか？（Ｙ／Ｎ）" || fail "no question"
    screen_has "ＫＥＬＤＯ Ver1.0 では、" || fail "no usage text"
    keys x y
    wait_for screen_has "プリンタ種別を入力してください。(0,1)?" || fail "no printer question"
    screen_has "現在設定されているプリンタは 0 です。（０：ＰＣＰＲ　１：ＥＳＣ／Ｐ）" ||
      fail "no printer line"
    keys 1 Enter
    wait_for screen_has "ＥＳＣ／Ｐに設定されました。" || fail "no confirmation"
    screen_has "(0,1)? 1" || fail "the answer was not echoed"
    screen_has "現在設定されている左マージンは 6 桁です。" || fail "no margin line"
    keys "1,2" Enter
    wait_for screen_has "再入力してください" || fail "the comma was not refused"
    keys Enter
    wait_for screen_has "幅の行数を入力してください。" || fail "no height question"
    keys "３" Enter
    wait_for screen_has "ドット数を入力してください。?" || fail "no narrow question"
    keys 2.5 Enter
    wait_for screen_has "バーコードの上に数字を印字しますか？ ?" || fail "no digits question"
    keys Enter
    wait_for screen_has "データを入力してください。（数字のみ）?" || fail "no data question"
    screen_has "印字データは””です。" || fail "no data line"
    keys abc Enter
    expect_end 0
    screen_has "印字を終了しました。" || fail "no closing message"
    # The same answers piped give the same printer bytes.
    mkdir "$dir/piped"
    (cd "$dir/piped" && printf 'y\n1\n\n３\n2.5\n\nabc\n' | "$keldo" >/dev/null) || fail "piped run"
    cmp "$dir/keldo.prn" "$dir/piped/keldo.prn" || fail "typed and piped answers printed differently"
    ;;

  abort_blocked_open)
    # A FIFO that nobody reads: the open waits for a reader that never comes.
    mkfifo "$dir/printer"
    KELDO_PRN="$dir/printer" start_in_terminal D123
    wait_for screen_has "プリンタの初期設定をします。" || fail "no set-up message"
    keys C-c
    wait_for row1_starts "中止しますか？(Y/N) " || fail "no question after Ctrl+C"
    keys n
    wait_for row1_is "                    します。" || fail "the question was not erased"
    keys C-c
    wait_for row1_starts "中止しますか？(Y/N) " || fail "no question after the second Ctrl+C"
    keys y
    expect_end 130
    ;;

  suspend)
    # Ctrl+Z stops keldo while it waits for a printer; the shell puts back its own modes, and
    # after fg keldo sets its own again, so that the abort question still takes a single key.
    mkfifo "$dir/printer"
    command="cd $(printf %q "$dir") && exec bash --norc --noprofile -i"
    tmux -L "$sock" -u -f /dev/null new-session -d -s keldo -x 100 -y 30 "bash -c $(printf %q "$command")" ||
      fail "tmux did not start"
    keys "stty -g > before; KELDO_PRN=printer $(printf '%q' "$keldo") D1" Enter
    wait_for screen_has "プリンタの初期設定をします。" || fail "no set-up message"
    keys C-z
    wait_for screen_has "Stopped" || fail "Ctrl+Z did not stop keldo"
    keys "fg" Enter
    wait_for screen_has "D1" || fail "fg was not taken"
    keys C-c
    wait_for row1_starts "中止しますか？(Y/N) " || fail "no question after fg and Ctrl+C"
    keys y
    # The shell's prompt on the cleared screen: keldo has ended, so it reads none of these keys.
    wait_for row1_starts "bash-" || fail "no shell prompt after the abort"
    keys "echo \$? > status.tmp; stty -g > after; mv status.tmp status" Enter
    expect_end 130
    # In file mode, Ctrl+Z gives the terminal back as at the end of a run: the progress row is
    # erased and the whole screen scrolls again while keldo is stopped; after fg keldo takes it
    # again (the row redrawn, the region set, its own modes).
    awk 'BEGIN { printf "**********\r\n"; for (i = 0; i < 20000; i++) printf "%08d\r\n", i }' \
      >"$dir/data.txt"
    mkfifo "$dir/printer2"
    (while [ "$(head -c 16384 | wc -c)" -gt 0 ]; do sleep 0.05; done) <"$dir/printer2" &
    reader_pid=$!
    region() { tmux -L "$sock" display-message -p -t keldo '#{scroll_region_upper} #{scroll_region_lower}'; }
    region_is() { [ "$(region)" = "$1" ]; }
    row30_starts() { [[ "$(screen | sed -n 30p)" == "$1"* ]]; }
    rm -f "$dir/status" "$dir/before" "$dir/after"
    keys "stty -g > before; KELDO_PRN=printer2 $(printf '%q' "$keldo") Fdata.txt" Enter
    wait_for row30_starts "rows: " || fail "no progress row"
    region_is "0 28" || fail "no scrolling region above the progress row: $(region)"
    keys C-z
    wait_for screen_has "Stopped" || fail "Ctrl+Z did not stop keldo"
    screen_has "barcodes:" && fail "the progress row stayed while keldo was stopped"
    region_is "0 29" || fail "the scrolling region stayed while keldo was stopped: $(region)"
    keys "stty -g > stopped" Enter
    wait_for test -s "$dir/stopped" || fail "no modes while stopped"
    [ "$(cat "$dir/before")" = "$(cat "$dir/stopped")" ] || fail "the modes were not given back at the stop"
    keys "fg" Enter
    wait_for row30_starts "rows: " || fail "the progress row was not drawn again after fg"
    region_is "0 28" || fail "the scrolling region was not taken again after fg: $(region)"
    keys C-c
    wait_for row1_starts "中止しますか？(Y/N)" || fail "no question after fg and Ctrl+C"
    keys y
    # The shell's prompt on the cleared screen: keldo has ended, so it reads none of these keys.
    wait_for row1_starts "bash-" || fail "no shell prompt after the abort"
    region_is "0 29" || fail "the scrolling region was not given back at the end: $(region)"
    keys "echo \$? > status.tmp; stty -g > after; mv status.tmp status" Enter
    expect_end 130
    ;;

  suspend_within_job)
    # keldo started by a script that is the shell's job: Ctrl+Z stops both, and the shell takes
    # the terminal back as soon as the script has stopped, perhaps before keldo's handler has
    # given the modes back. fg continues both, and keldo then takes the next key. Repeated,
    # since the order of the two stops is the scheduler's.
    command="cd $(printf %q "$dir") && exec bash --norc --noprofile -i"
    tmux -L "$sock" -u -f /dev/null new-session -d -s keldo -x 100 -y 30 "bash -c $(printf %q "$command")" ||
      fail "tmux did not start"
    wait_for screen_has "bash-" || fail "no shell prompt"
    for round in $(seq 40); do
      keys "bash -c '$(printf '%q' "$keldo"); echo \"ended \$?\" > status'" Enter
      wait_for screen_has "対話設定に行きますか？（Ｙ／Ｎ）" || fail "round $round: no question"
      keys C-z
      wait_for screen_has "Stopped" || fail "round $round: Ctrl+Z did not stop the job"
      keys "fg" Enter
      # Declined, the dialogue ends the run: keldo has read the key, so it runs again.
      keys n
      wait_for [ -s "$dir/status" ] || fail "round $round: keldo stayed stopped after fg"
      [ "$(cat "$dir/status")" = "ended 0" ] || fail "round $round: $(cat "$dir/status")"
      rm "$dir/status"
      keys "clear" Enter
      wait_for row1_starts "bash-" || fail "round $round: no prompt"
    done
    ;;

  abort_blocked_write)
    # A reader that never reads: the writes fill the FIFO and then wait.
    mkfifo "$dir/printer"
    sleep 600 <>"$dir/printer" &
    reader_pid=$!
    KELDO_PRN="$dir/printer" start_in_terminal D0123456789012345678901234567890123456789 H400
    wait_for screen_has "１行印字中です。" || fail "printing did not start"
    keys C-c
    wait_for row1_starts "中止しますか？(Y/N) " || fail "no question during a blocked write"
    keys y
    expect_end 130
    screen_has "印字を終了しました。" && fail "the closing message appeared"
    ;;

  break_key)
    start_in_terminal
    wait_for screen_has "対話設定に行きますか？（Ｙ／Ｎ）" || fail "no question"
    keys y
    wait_for screen_has "プリンタ種別を入力してください。(0,1)?" || fail "no printer question"
    keys 12 'C-\'
    wait_for screen_has "*Break*" || fail "no *Break*"
    expect_end 130
    [ ! -e "$dir/keldo.prn" ] || fail "a break created a printer file"
    ;;

  terminate)
    mkfifo "$dir/printer"
    KELDO_PRN="$dir/printer" start_in_terminal D123
    wait_for screen_has "プリンタの初期設定をします。" || fail "no set-up message"
    shell_pid=$(tmux -L "$sock" display-message -p -t keldo '#{pane_pid}')
    keldo_pid=$(pgrep -P "$shell_pid" -x keldo) || fail "no keldo process"
    kill -TERM "$keldo_pid"
    expect_end 143
    ;;

  piped)
    cd "$dir" || exit 1
    mkdir escp switches declined ended broken
    (cd escp && printf 'y\n1\n\n\n\n\n123\n' | "$keldo" >out) || fail "piped dialogue"
    (cd switches && "$keldo" E1 D123 >/dev/null </dev/null) || fail "switch run"
    cmp escp/keldo.prn switches/keldo.prn || fail "the piped dialogue did not print 123 in ESC/P"
    grep -qxF "ＥＳＣ／Ｐに設定されました。" escp/out || fail "no confirmation line"
    (cd declined && printf 'n\n' | "$keldo" >out) || fail "declined run"
    (cd ended && "$keldo" </dev/null >out) || fail "run without input"
    for d in declined ended; do
      [ ! -e "$d/keldo.prn" ] || fail "$d: a printer file was created"
      [ "$(tail -n 1 "$d/out")" = "対話設定に行きますか？（Ｙ／Ｎ）" ] || fail "$d: output"
    done
    (cd broken && printf 'y\n' | "$keldo" >out)
    [ $? -eq 130 ] || fail "end of input at an answer: exit status"
    [ "$(tail -n 1 broken/out)" = "*Break*" ] || fail "no *Break*"
    [ ! -e broken/keldo.prn ] || fail "a break created a printer file"
    ;;

  signals)
    cd "$dir" || exit 1
    mkfifo printer
    for signal in TERM:143 HUP:129 INT:130; do
      rm -f out
      KELDO_PRN="$dir/printer" "$keldo" D123 </dev/null >out 2>&1 &
      pid=$!
      # The console is written out before the open waits for a reader.
      wait_for grep -qF "プリンタの初期設定をします。" out || fail "${signal%:*}: nothing shown"
      kill -"${signal%:*}" "$pid"
      wait "$pid"
      status=$?
      [ "$status" = "${signal#*:}" ] || fail "SIG${signal%:*}: exit status $status"
    done
    ;;

  progress)
    # File mode to a FIFO whose reader is slow: the bottom row shows the progress while the
    # messages scroll above it, a change of the terminal's size moves it to the new bottom row,
    # and the end of the run clears it before the closing message.
    awk 'BEGIN { printf "**********\r\n"; for (i = 0; i < 4000; i++) printf "%08d\r\n", i }' \
      >"$dir/data.txt"
    mkfifo "$dir/printer"
    # Slow until the checks are done (the file "fast" exists), then it drains the rest at once.
    (while [ "$(head -c 16384 | wc -c)" -gt 0 ]; do
      [ -e "$dir/fast" ] && exec cat >/dev/null
      sleep 0.02
    done) <"$dir/printer" &
    reader_pid=$!
    KELDO_PRN="$dir/printer" start_in_terminal Fdata.txt
    row_starts() { [[ "$(screen | sed -n "$1p")" == "$2"* ]]; }
    progress_rows() { screen | grep -c "barcodes:"; }
    wait_for row_starts 30 "rows: " || fail "no progress on the bottom row"
    wait_for screen_has "data file: " || fail "no share of the data file"
    wait_for screen_has "barcodes/s" || fail "no rate"
    screen | head -n 29 | grep -qF "１行印字中です。" || fail "no messages above the progress"
    [ "$(progress_rows)" = 1 ] || fail "more than one progress row"
    tmux -L "$sock" resize-window -t keldo -x 80 -y 20
    wait_for row_starts 20 "rows: " || fail "no progress on the bottom row after a resize"
    [ "$(progress_rows)" = 1 ] || fail "more than one progress row after a resize"
    touch "$dir/fast"
    expect_end 0
    screen_has "印字を終了しました。" || fail "no closing message"
    screen_has "barcodes:" && fail "the progress row was left on the screen"
    ;;

  dumb_terminal)
    # TERM=dumb: the bytes of plain output (the terminal adds a CR before each LF), no escape
    # sequence.
    mkdir "$dir/plain"
    (cd "$dir/plain" && "$keldo" D123 </dev/null >out) || fail "plain run"
    command="cd $(printf %q "$dir") && until [ -e go ]; do sleep 0.05; done;"
    command+=" TERM=dumb $(printf '%q' "$keldo") D123; echo \$? > status; exec sleep 600"
    tmux -L "$sock" -u -f /dev/null new-session -d -s keldo -x 100 -y 30 "bash -c $(printf %q "$command")" ||
      fail "tmux did not start"
    tmux -L "$sock" pipe-pane -o -t keldo "cat > $(printf %q "$dir/raw")" || fail "no pipe-pane"
    touch "$dir/go"
    wait_for finished || fail "keldo did not end"
    [ "$(cat "$dir/status")" = 0 ] || fail "exit status $(cat "$dir/status")"
    sed 's/$/\r/' "$dir/plain/out" >"$dir/expected"
    wait_for cmp -s "$dir/expected" "$dir/raw" || fail "not the plain bytes: $(od -c "$dir/raw" | head)"
    ;;

  out_of_memory)
    # Memory that runs out in file mode (one datum of 150 KiB at N0 under an address-space limit
    # far below what it needs, far above what keldo needs to start) is error 14 with its detail
    # line, after the modes, the scrolling region and the progress row are given back.
    if grep -qa __asan_init "$keldo"; then
      echo "skip ($case_name): AddressSanitizer reserves terabytes of address space, ulimit -v stops it"
      exit 77
    fi
    { printf '**********\r\n'; head -c 153600 /dev/zero | tr '\0' A; printf '\r\n'; } >"$dir/big.txt"
    launcher="ulimit -v 20000 && " KELDO_PRN=/dev/null start_in_terminal Fbig.txt N0
    expect_end 14
    screen_has "文字領域が足りません(ERR=14)" || fail "no error report"
    screen_has "keldo: out of memory (std::bad_alloc)" || fail "no detail line"
    screen_has "barcodes:" && fail "the progress row was left on the screen"
    [ "$(tmux -L "$sock" display-message -p -t keldo '#{scroll_region_upper} #{scroll_region_lower}')" = "0 29" ] ||
      fail "the scrolling region was not given back"
    ;;

  # A signal in the first milliseconds gets keldo's own handling, never the default action.
  early_term | early_hup)
    mkfifo "$dir/printer"  # the run waits there if the signal were lost
    signal=${case_name#early_}
    KELDO_PRN="$dir/printer" start_in_terminal_with_pid D123
    signal_at_start "${signal^^}"
    if [ "$signal" = term ]; then expect_end 143; else expect_end 129; fi
    ;;

  early_int)
    mkfifo "$dir/printer"
    KELDO_PRN="$dir/printer" start_in_terminal_with_pid D123
    signal_at_start INT
    # The question stands on the first row, over the set-up message if that came first.
    wait_for row1_starts "中止しますか？(Y/N)" || fail "no abort question"
    keys y
    expect_end 130
    ;;

  early_quit)
    # The break is remembered for the next typed line: the dialogue's first one.
    start_in_terminal_with_pid
    signal_at_start QUIT
    wait_for screen_has "対話設定に行きますか？（Ｙ／Ｎ）" || fail "no question"
    keys y
    wait_for screen_has "*Break*" || fail "no *Break*"
    expect_end 130
    ;;

  stdin_pipe)
    # The data file from a pipe prints the bytes of the file named; a file named - is F./-.
    cd "$dir" || exit 1
    mkdir named piped dash
    printf 'H1\r\n**********\r\n123\r\nA-1\r\n' >data.txt
    (cd named && "$keldo" F../data.txt </dev/null >out) || fail "named run"
    (cd piped && grep -a '' ../data.txt | "$keldo" F- >out) || fail "piped run"
    cmp named/keldo.prn piped/keldo.prn || fail "the piped data printed differently"
    cmp named/out piped/out || fail "the piped data gave other messages"
    cp data.txt dash/-
    (cd dash && "$keldo" F./- </dev/null >out) || fail "the file named -"
    cmp named/keldo.prn dash/keldo.prn || fail "the file named - printed differently"
    ;;

  stdin_terminal)
    # Standard input that is the terminal holds no data file: error 68, and the terminal's modes
    # back.
    start_in_terminal F-
    expect_end 68
    screen_has "デバイスが準備されていません(ERR=68)" || fail "no error 68"
    screen_has "keldo: -: standard input is a terminal: pipe or redirect the data file" ||
      fail "no detail line"
    ;;

  stdin_cut_short)
    # The data come from a program in the same foreground job: Ctrl+C ends it too. Answered N,
    # keldo prints what came and says that the data may be cut short.
    printf 'R2\r\n**********\r\n123\r\n' >"$dir/head.txt"
    command="cd $(printf %q "$dir") && stty -g > before && { cat head.txt; sleep 600; echo 456; } |"
    command+=" $(printf '%q ' "$keldo") F- 2>err; echo \$? > status.tmp; stty -g > after;"
    command+=" mv status.tmp status; exec sleep 600"
    tmux -L "$sock" -u -f /dev/null new-session -d -s keldo -x 100 -y 30 "bash -c $(printf %q "$command")" ||
      fail "tmux did not start"
    wait_for screen_has "プリンタの初期設定をしました。" || fail "no set-up"
    keys C-c
    wait_for row1_starts "中止しますか？(Y/N) " || fail "no question: the keys are not the terminal's"
    keys n
    expect_end 130
    grep -qF "keldo: warning: -: the data may be cut short" "$dir/err" || fail "no warning: $(cat "$dir/err")"
    grep -qF "123" "$dir/keldo.prn" || fail "the data that came were not printed"
    grep -qF "456" "$dir/keldo.prn" && fail "data after the Ctrl+C were printed"
    ;;

  stdin_redirected_file)
    # A redirected file ends where it ends: a Ctrl+C answered N cuts nothing short.
    printf '**********\r\n123\r\n' >"$dir/data.txt"
    mkfifo "$dir/printer"
    command="cd $(printf %q "$dir") && stty -g > before && KELDO_PRN=printer"
    command+=" $(printf '%q ' "$keldo") F- <data.txt 2>err; echo \$? > status.tmp; stty -g > after;"
    command+=" mv status.tmp status; exec sleep 600"
    tmux -L "$sock" -u -f /dev/null new-session -d -s keldo -x 100 -y 30 "bash -c $(printf %q "$command")" ||
      fail "tmux did not start"
    wait_for screen_has "プリンタの初期設定をします。" || fail "no set-up message"
    keys C-c
    wait_for row1_starts "中止しますか？(Y/N) " || fail "no question"
    keys n
    wait_for row1_is "                    します。" || fail "the question was not erased"
    cat "$dir/printer" >"$dir/printed" &
    reader_pid=$!
    expect_end 0
    [ ! -s "$dir/err" ] || fail "standard error: $(cat "$dir/err")"
    ;;

  stdin_background)
    # A background job has no keys: it touches no terminal (a SIGTTOU or SIGTTIN would stop it),
    # and SIGINT ends it as a confirmed abort.
    mkfifo "$dir/data"
    command="cd $(printf %q "$dir") && exec bash --norc --noprofile -i"
    tmux -L "$sock" -u -f /dev/null new-session -d -s keldo -x 100 -y 30 "bash -c $(printf %q "$command")" ||
      fail "tmux did not start"
    keys "stty -g > before; $(printf '%q' "$keldo") F- < data > out 2>&1 & echo \$! > pid.tmp; mv pid.tmp pid" Enter
    # The writer becomes the sleep, so that the cleanup ends it.
    (printf '**********\r\n' && exec sleep 600) >"$dir/data" &
    reader_pid=$!
    wait_for [ -s "$dir/pid" ] || fail "no process number"
    pid=$(cat "$dir/pid")
    # The printer file is opened after the keys are chosen: a job stopped there never opens it.
    # (Its messages are not seen yet: a console that is no terminal is written out at the end.)
    wait_for [ -e "$dir/keldo.prn" ] || fail "the background run did not go on"
    state=$(sed 's/^.*) //' "/proc/$pid/stat" | cut -d' ' -f1)
    [ "$state" != T ] || fail "the background job was stopped"
    kill -INT "$pid"
    keys "wait $pid; echo \$? > status.tmp; stty -g > after; mv status.tmp status" Enter
    expect_end 130
    grep -qF "中止しますか" "$dir/out" && fail "a question without keys"
    ;;

  socket_progress)
    # A network printer that reads 128 kB/s through a small receive buffer: the progress row
    # counts what the printer has taken, never more than its buffer ahead of what it read, and
    # moves while the job prints; after Ctrl+C and Y the printer gets what its rate allows until
    # keldo has ended and what its own buffer held, not the rest of keldo's queue.
    awk 'BEGIN { printf "**********\r\n"; for (i = 0; i < 500; i++) printf "%08d\r\n", i }' \
      >"$dir/data.txt"
    mkdir "$dir/file" "$dir/printer"
    (cd "$dir/file" && "$keldo" F../data.txt </dev/null >/dev/null) || fail "file run"
    job=$(wc -c <"$dir/file/keldo.prn")
    rate=128000
    "$paced_printer" "$dir/printer" "$rate" &
    reader_pid=$!
    wait_for test -s "$dir/printer/port" || fail "no printer"
    window=$(cat "$dir/printer/rcvbuf")
    KELDO_PRN="socket://127.0.0.1:$(cat "$dir/printer/port")" start_in_terminal Fdata.txt
    count() { cat "$dir/printer/count" 2>/dev/null || echo 0; }
    drawn=""
    # One look: the printer's count before and after the screen; the barcodes the row shows.
    look() {
      before=$(count)
      drawn=$(screen | sed -n 30p)
      after=$(count)
      [[ "$drawn" =~ ^rows:\ ([0-9]+)\ +barcodes:\ ([0-9]+) ]] || return 1
      rows=${BASH_REMATCH[1]} barcodes=${BASH_REMATCH[2]}
    }
    per_barcode=$((job / 500))
    moved=0 caught_up=0
    until ((moved && caught_up)); do
      finished && fail "the job ended before the row was seen moving: $drawn"
      look || continue
      # Never ahead of the printer by more than its buffer and a row (at most ten barcodes).
      ((barcodes * per_barcode <= after + window + 10 * per_barcode)) ||
        fail "the row ran ahead of the printer: $drawn, the printer read $after of $job bytes"
      ((barcodes > 0 && barcodes < 500)) && moved=1
      # Behind it by the two queues, a row and what the row's last draw missed.
      ((barcodes > 0 && barcodes * per_barcode + 64 * 1024 >= before)) && caught_up=1
    done
    keys C-c
    wait_for row1_starts "中止しますか？(Y/N) " || fail "no question after Ctrl+C"
    start=$(date +%s%N)
    at_abort=$(count)
    keys y
    expect_end 130
    elapsed_ms=$((($(date +%s%N) - start) / 1000000))
    wait_for test -s "$dir/printer/end" || fail "the printer's stream did not end"
    after_abort=$(($(count) - at_abort))
    bound=$((rate * elapsed_ms / 1000 + window + 1024))
    echo "after the abort: $after_abort bytes in $elapsed_ms ms (bound $bound)"
    ((after_abort <= bound)) || fail "the printer got $after_abort bytes after the abort (bound $bound)"
    ((after_abort + at_abort < job)) || fail "the printer got the whole job"
    ;;

  *)
    fail "unknown case"
    ;;
esac
echo "ok ($case_name)"
