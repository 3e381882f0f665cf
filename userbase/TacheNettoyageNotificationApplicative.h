// Once a day, deletes the application notifications of the user base whose
// expiry date is more than one day past, kind by kind.  Driven by a timer of
// its own on the loop of the thread that creates it (the main thread's).
#pragma once

#include "application/TachePlanifiee.h"
#include "userbase/BaseXiUTI.h"

namespace Quorlin {

class TTachePurgeNotificationsApplicatives : public TTachePlanifiee {
  QL_CLASSE(TTachePurgeNotificationsApplicatives, TTachePlanifiee)
public:
  // Due now, then every day; registered in ABase's object registry under its
  // class: the base owns it.
  explicit TTachePurgeNotificationsApplicatives(TBaseXiUTI* ABase);
  void AfterConstruction() override;

  // Every kind in order, each in its own transaction of the base's
  // notification service, as the application.  A failure ends the run: the
  // kinds after it wait for the next one.
  void Executer() override;

private:
  TBaseXiUTI* FBase;  // not owned
};

} // namespace Quorlin
