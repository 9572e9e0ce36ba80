// A page has no shell to run `zolbar prefs` from; the command says so.
#include <ostream>

#include "app/prefs_command.hpp"

namespace zb::app {

int runPrefsCommand(const std::string&, const std::vector<std::string>&, std::ostream&, std::ostream& err) {
    err << "zolbar: the prefs command is the desktop's; the browser's store is in the page\n";
    return 2;
}

}  // namespace zb::app
