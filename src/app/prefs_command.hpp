// `zolbar prefs dump|get|set|delete-all`: reads and writes the prefs store from the shell.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zb::app {

// args are the words after "prefs": {"dump"}, {"get", KEY}, {"set", KEY, VALUE} with an
// optional "--string", {"delete-all"}. An empty prefsFile means the default store. Returns 0 on
// success; a missing key or bad arguments print one line on err and return non-zero.
int runPrefsCommand(const std::string& prefsFile, const std::vector<std::string>& args,
                    std::ostream& out, std::ostream& err);

}  // namespace zb::app
