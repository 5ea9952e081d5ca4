// A lom.ini written the way people edit it in a Windows editor: CR LF, a byte
// order mark, names in any case, blanks, quotes, duplicates and comments.
// The settings file tests read it key by key; the settings fuzzer starts from it.
#ifndef LOM_TESTS_SETTINGS_HANDWRITTENSETTINGS_H
#define LOM_TESTS_SETTINGS_HANDWRITTENSETTINGS_H

namespace lom::test {

inline const char kHandWrittenSettings[] =
    "\xEF\xBB\xBF[range]\r\n"
    "  SHORTEST =  4  \r\n"
    "shortest=99\r\n"
    "# Longest=1\r\n"
    "; Longest=2\r\n"
    "\r\n"
    "[ Expansions ]\r\n"
    "at=\"[aeiou]\"\r\n"
    "Hash = '  x  '\r\n"
    "Quoted=\"mismatched'\r\n"
    "Lone=\"\r\n"
    "NoEquals\r\n"
    "Command1=open=now\n"
    "[RANGE]\r\n"
    "Longest=12\r\n"
    "[Files]\r\n"
    "Dictionary=\r\n"
    "[Lookup]\r\n"
    "\tDDEService1\t=\tWinWord\t\r\n"
    "[View]\r\n"
    "Sorted=7";

}  // namespace lom::test

#endif
