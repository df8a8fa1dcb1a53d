# fish completion for rhymell-cli: its options, the --format values, the
# --title numbers and file names for the options that read a file.

complete -c rhymell-cli -f
complete -c rhymell-cli -l title -x -a "(seq 0 20)" -d "title index (see --list-titles)"
complete -c rhymell-cli -l count -x -d "number of versions or expansions"
complete -c rhymell-cli -l seed -x -d "seed from 0 to 4294967295"
complete -c rhymell-cli -l format -x -a "text json dot" -d "output format"
complete -c rhymell-cli -l list-titles -d "print the titles, one a line"
complete -c rhymell-cli -l dump-words -d "print the built-in word tables as a words file"
complete -c rhymell-cli -l words -r -F -d "titles and word tables from FILE (- for standard input)"
complete -c rhymell-cli -l grammar -r -F -d "expand a Tracery grammar from FILE (- for standard input)"
complete -c rhymell-cli -l origin -x -d "the symbol that --grammar expands"
complete -c rhymell-cli -l strict -d "with a grammar: missing symbols are errors"
complete -c rhymell-cli -l max-memory -x -d "with a grammar: memory budget in MiB"
complete -c rhymell-cli -l max-work -x -d "with a grammar: work budget in steps"
complete -c rhymell-cli -l trace -d "with --grammar: each expansion as its derivation tree"
complete -c rhymell-cli -l count-outputs -d "count the different versions or derivations instead of writing them"
complete -c rhymell-cli -l check -r -F -d "report the faults of a grammar in FILE without expanding it"
complete -c rhymell-cli -l symbols -r -F -d "list the symbols of a grammar in FILE"
complete -c rhymell-cli -l verinfo -r -F -d "print the version record of a program file"
complete -c rhymell-cli -s h -l help -d "print the options"
complete -c rhymell-cli -l version -d "print the version"
