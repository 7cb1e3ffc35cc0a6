#include "core/util/util_bindings.h"
void BindStringClasses() {}
