# Progress of long steps, shared by ./play, ./test and the set-up scripts (sourced, not run).
#
# show_progress NAME KIND reads a tool's output on stdin and shows how far it is on stderr: on a
# terminal one line rewritten in place, otherwise one line per step, at most one every two seconds
# (the last step is always shown, at most two seconds late). KIND says which lines are steps:
#   build   ninja's "[n/N] ..." lines
#   tests   ctest's "n/N Test #k: name ... Passed" lines
#   apt     apt-get's status lines (-o APT::Status-Fd=1): what is downloaded, unpacked, set up;
#           and the lists apt-get update reads
# Every other line is shown as it comes (a compiler error, a failed test's output), apart from the
# tools' own chatter, which goes only to the log. Bash's read takes the pipe a line at a time, so
# nothing waits in a buffer.

progress_is_tty() { [ -t 2 ]; }

# Seconds since the epoch with milliseconds, as an integer count of milliseconds.
progress_now_ms() {
  local now=${EPOCHREALTIME/[.,]/}
  echo $((now / 1000))
}

# "2 min 05 s" or "41 s".
progress_duration() {
  local seconds=$1
  if [ "$seconds" -ge 60 ]; then
    printf '%d min %02d s' $((seconds / 60)) $((seconds % 60))
  else
    printf '%d s' "$seconds"
  fi
}

show_progress() {
  local name=$1 kind=$2
  local tty=0 width=100 line="" carry="" step="" pending="" open=0 last=0 now status
  if progress_is_tty; then
    tty=1
    width=$(tput cols 2>/dev/null || echo 100)
  fi
  while true; do
    status=""
    if IFS= read -r -t 2 line; then
      line="$carry$line"
      carry=""
    else
      status=$?
      if [ "$status" -gt 128 ]; then
        # Nothing for two seconds: show the step held back, keep any half line for the next read.
        carry="$carry$line"
        if [ -n "$pending" ] && [ "$tty" -eq 0 ]; then
          echo "$name: $pending" >&2
          pending=""
          last=$(progress_now_ms)
        fi
        continue
      fi
      line="$carry$line"
      [ -z "$line" ] && break
      carry=""
      status=eof
    fi
    step=""
    case "$kind" in
      build)
        if [[ $line =~ ^\[[0-9]+/[0-9]+\]\  ]]; then
          step=$line
        elif [[ $line =~ ^ninja:\ no\ work\ to\ do|^--\ (Install|Up-to-date) ]]; then
          step=-
        fi ;;
      tests)
        if [[ $line =~ ^\ *([0-9]+/[0-9]+)\ +Test\ +#[0-9]+:\ ([^ ]+)\ .*\ Passed ]]; then
          step="[${BASH_REMATCH[1]}] ${BASH_REMATCH[2]}"
        elif [[ $line =~ ^(Test\ project\ |Total\ Test\ time|[0-9]+%\ tests\ passed|\ +Start\ +[0-9]+:\ )|^$ ]]; then
          step=-
        fi ;;
      apt)
        if [[ $line =~ ^dlstatus:[^:]*:([0-9]+)[^:]*:(.*)$ ]]; then
          step="downloading, ${BASH_REMATCH[1]}%: ${BASH_REMATCH[2]}"
        elif [[ $line =~ ^pmstatus:[^:]*:([0-9]+)[^:]*:(.*)$ ]]; then
          step="installing, ${BASH_REMATCH[1]}%: ${BASH_REMATCH[2]}"
        elif [[ $line =~ ^(Get|Hit):[0-9]+\ ([^ ]+\ [^ ]+) ]]; then
          step="reading ${BASH_REMATCH[2]}"
        else
          step=-
        fi ;;
    esac
    if [ "$step" = "-" ]; then
      :
    elif [ -n "$step" ]; then
      if [ "$tty" -eq 1 ]; then
        step="$name: $step"
        printf '\r\033[K%s' "${step:0:$((width - 1))}" >&2
        open=1
      else
        now=$(progress_now_ms)
        if [ $((now - last)) -ge 2000 ]; then
          echo "$name: $step" >&2
          pending=""
          last=$now
        else
          pending=$step
        fi
      fi
    else
      if [ "$open" -eq 1 ]; then printf '\r\033[K' >&2; open=0; fi
      if [ -n "$pending" ]; then echo "$name: $pending" >&2; pending=""; fi
      printf '%s\n' "$line" >&2
    fi
    [ "$status" = eof ] && break
  done
  if [ "$open" -eq 1 ]; then printf '\r\033[K' >&2; fi
  if [ -n "$pending" ]; then echo "$name: $pending" >&2; fi
  return 0
}

# run_logged NAME KIND LOG COMMAND...: runs the command with its output in LOG (appended) and its
# progress shown; returns the command's exit status.
run_logged() {
  local name=$1 kind=$2 log=$3
  shift 3
  mkdir -p "$(dirname "$log")"
  "$@" 2>&1 | tee -a "$log" | show_progress "$name" "$kind"
  return "${PIPESTATUS[0]}"
}
