// The application's services run by the interface's loop: each time it is
// about to block, at every depth of nested waits, the idle services and the
// main loop's services have one pass; a pass that leaves work asks for
// another at once.
#pragma once

namespace Quorlin {

class TApplication;

void BrancherServicesApplication(TApplication* AApplication);
void DebrancherServicesApplication(TApplication* AApplication);

} // namespace Quorlin
