// The level editor's object types, made from the templates: one type per template under
// Resources/, named by its resource path (what a map object's class names), whose properties are
// every field of the template's components ("Component.field") with the template's value as the
// default, and "z". A designer who picks the type sees what can be overridden and what it is.
//   zolbar object-types FILE    writes them (the editor's object types JSON)
#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zb::app {

// Reads every template under the assets folder's Resources/. Problems (a component type no one
// registered, a field that is not there) are added to `problems`, one line each.
nlohmann::json makeObjectTypes(std::vector<std::string>& problems);

// args are the words after "object-types": {FILE}. Returns 0 when the file is written.
int runObjectTypesCommand(const std::vector<std::string>& args, std::ostream& out,
                          std::ostream& err);

}  // namespace zb::app
