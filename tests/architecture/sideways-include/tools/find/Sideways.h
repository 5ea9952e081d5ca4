// A lom-find header that reaches into lom-define's folder: the include check
// must refuse it, while the include of what the programs share passes.
#include "tools/common/Shared.h"
#include "tools/define/DefinitionWindow.h"
