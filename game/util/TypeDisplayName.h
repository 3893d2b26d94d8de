#pragma once

#include <string>
#include <typeinfo>

// The readable, fully qualified name of a type, with namespaces joined by '.' ("Vantle.UI.LevelUI").
std::string TypeDisplayName(const std::type_info& type);
