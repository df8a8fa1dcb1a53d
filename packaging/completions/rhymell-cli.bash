# bash completion for rhymell-cli: its options, the --format values, the
# --title numbers and file names for the options that read a file. The
# options are those of `rhymell-cli --help` (tests/cli checks that both list
# the same).

_rhymell_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  # "--format=js": bash splits at the "=", so the option is a word further back.
  if [ "$cur" = "=" ]; then
    cur=""
  elif [ "$prev" = "=" ]; then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi

  case $prev in
    --format)
      COMPREPLY=($(compgen -W "text json dot" -- "$cur"))
      return
      ;;
    --title)
      COMPREPLY=($(compgen -W "$(seq 0 20)" -- "$cur"))
      return
      ;;
    --words | --grammar | --verinfo | --check | --symbols)
      compopt -o filenames 2>/dev/null
      COMPREPLY=($(compgen -f -- "$cur"))
      return
      ;;
    --count | --seed | --origin | --max-memory | --max-work)
      COMPREPLY=()
      return
      ;;
  esac

  COMPREPLY=($(compgen -W "--title --count --seed --format --list-titles --dump-words --words --grammar --origin
    --strict --max-memory --max-work --trace --count-outputs --check --symbols --verinfo --help --version" -- "$cur"))
}

complete -F _rhymell_cli rhymell-cli
