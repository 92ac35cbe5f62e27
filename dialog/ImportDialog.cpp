#include "ImportDialog.h"

#include "FitsFormatPlugin.h"
#include "HostProtocol.h"

void runImportDialog(FitsFormatPlugin& plugin)
{
    // This build drives no dialog manager yet, so a modal run can never end
    // with OK: the import ends as cancelled, as for a host that gives no
    // plug-in reference.
    throw plugin.setResult(resultCancelled);
}
