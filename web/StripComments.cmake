# cmake -DFROM=file.js -DTO=file.js -P StripComments.cmake: copies a script of the site without its
# lines that are only a comment (// ...), which the site's weight need not carry; the source keeps them.
# With -DINDENT=ON (the style sheet, where blanks between rules mean nothing) the indentation goes too.
file(READ ${FROM} text)
string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" text "\n${text}")
if(INDENT)
  string(REGEX REPLACE "\n[ \t]+" "\n" text "${text}")
endif()
string(REGEX REPLACE "^\n" "" text "${text}")
file(WRITE ${TO} "${text}")
