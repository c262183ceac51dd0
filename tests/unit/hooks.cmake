# The commit-msg hook takes a subject of 72 characters and refuses one of 73 or a body that
# starts on the second line.
set(hook ${PROJECT_SOURCE_DIR}/scripts/hooks/commit-msg)
set(subject72 "Keep the subject of a commit short enough for the one-line log view: 72c")
add_test(NAME CommitHook.TakesASubjectOf72Characters
         COMMAND sh -c "f=$(mktemp) && printf '%s\\n\\nWhy.\\n# a comment\\n' \"$1\" >\"$f\" && \"$2\" \"$f\"; s=$?; rm -f \"$f\"; exit $s"
                 sh "${subject72}" ${hook})
add_test(NAME CommitHook.RefusesALongerSubjectOrNoBlankLine
         COMMAND sh -c "f=$(mktemp); printf '%sx\\n' \"$1\" >\"$f\"; \"$2\" \"$f\" && exit 1; printf 'Subject\\nBody\\n' >\"$f\"; \"$2\" \"$f\" && exit 1; rm -f \"$f\"; exit 0"
                 sh "${subject72}" ${hook})
