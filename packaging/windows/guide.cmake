# Makes the Russian guide a page that any browser opens (cmake -P, at build
# time): README.ru.md rendered by cmark-gfm, with its tables, in a page of its
# own with the guide's heading as its title. Windows gets no developers'
# README: a line that only points to it is left out, and its name elsewhere
# is plain text. The guide's pictures are installed beside the page.
#
# Given: CMARK, SOURCE (README.ru.md) and OUTPUT.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${CMARK} --extension table ${SOURCE}
    OUTPUT_VARIABLE body COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "<p><a href=\"README\\.md\">[^<]*</a></p>\n" "" body "${body}")
string(REGEX REPLACE "<a href=\"README\\.md\">([^<]*)</a>" "\\1" body "${body}")
file(STRINGS ${SOURCE} heading LIMIT_COUNT 1 ENCODING UTF-8)
string(REGEX REPLACE "^# *" "" title "${heading}")
file(WRITE ${OUTPUT} [[<!DOCTYPE html>
<html lang="ru">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>]] "${title}" [[</title>
<style>
body { font-family: sans-serif; line-height: 1.45; max-width: 48em; margin: 1em auto; padding: 0 1em; }
table { border-collapse: collapse; }
th, td { border: 1px solid #999; padding: 0.2em 0.5em; vertical-align: top; }
pre, code { background: #f2f2f2; }
pre { padding: 0.5em; overflow-x: auto; }
</style>
</head>
<body>
]] "${body}" [[</body>
</html>
]])
