#include "sessions/GestionSessionsUtilisateurs.h"

namespace Quorlin {

TRef<ISessionUtilisateur> TGestionSessionCourante::GetSessionCourante() {
  std::lock_guard<std::mutex> verrou(FVerrou);
  auto it = FSessions.find(std::this_thread::get_id());
  return it == FSessions.end() ? nullptr : it->second;
}

void TGestionSessionCourante::SetSessionCourante(ISessionUtilisateur* ASession) {
  TRef<ISessionUtilisateur> ancienne;  // released outside the lock
  std::lock_guard<std::mutex> verrou(FVerrou);
  auto it = FSessions.find(std::this_thread::get_id());
  if (it != FSessions.end()) {
    ancienne = std::move(it->second);
    if (!ASession) FSessions.erase(it);
  }
  if (ASession) FSessions[std::this_thread::get_id()] = ASession;
}

TGestionSessionsUtilisateurs::TGestionSessionsUtilisateurs(IGestionSessionCourante* ASessionCourante)
    : FSessionCourante(ASessionCourante ? ASessionCourante
                                        : TRef<IGestionSessionCourante>(Nouveau<TGestionSessionCourante>()).Get()) {}

TGestionSessionsUtilisateurs::~TGestionSessionsUtilisateurs() {
  std::unordered_map<TGUID, TRef<ISessionUtilisateur>> sessions;
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    sessions.swap(FSessions);
  }
  for (auto& [id, session] : sessions) session->Invalider();
}

TRef<ISessionUtilisateur> TGestionSessionsUtilisateurs::Trouver(const TGUID& AIdSession) {
  std::lock_guard<std::mutex> verrou(FVerrou);
  auto it = FSessions.find(AIdSession);
  return it == FSessions.end() ? nullptr : it->second;
}

TRef<ISessionUtilisateur> TGestionSessionsUtilisateurs::GetSession(const TGUID& AIdSession) {
  if (AIdSession.EstVide()) throw Exception(Res(RS_SessionApplicativeUsurpee));
  return Trouver(AIdSession);
}

bool TGestionSessionsUtilisateurs::ExisteSession(const TGUID& AIdSession) { return Trouver(AIdSession) != nullptr; }

TRef<ISessionUtilisateur> TGestionSessionsUtilisateurs::ActiverSession(const TGUID& AIdSession, bool AExigee) {
  TRef<ISessionUtilisateur> session = GetSession(AIdSession);
  if (session)
    ChangerSessionCourante(session.Get(), -1);
  else if (AExigee)
    throw Exception(Res(RS_SessionUtilisateurInvalide_S), {AIdSession.EnChaine()});
  return session;
}

void TGestionSessionsUtilisateurs::ChangerSessionCourante(ISessionUtilisateur* ASession, int32_t) {
  FSessionCourante->SetSessionCourante(ASession);
}

TypeContexteRestaurationSession TGestionSessionsUtilisateurs::GetContexteRestauration() {
  TypeContexteRestaurationSession contexte;
  TRef<ISessionUtilisateur> courante = FSessionCourante->GetSessionCourante();
  if (courante)
    contexte.IdSession = courante->GetIdSession();
  else
    contexte.NiveauImpersonnalisation = -1;
  return contexte;
}

void TGestionSessionsUtilisateurs::RestaurerContexte(const TypeContexteRestaurationSession& AContexte) {
  // Looked up directly: the null identifier finds the application's own.
  TRef<ISessionUtilisateur> session = Trouver(AContexte.IdSession);
  ChangerSessionCourante(session.Get(), AContexte.NiveauImpersonnalisation);
}

void TGestionSessionsUtilisateurs::EnregistrerSession(ISessionUtilisateur* ASession) {
  TRef<ISessionUtilisateur> ancienne;
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    TRef<ISessionUtilisateur>& place = FSessions[ASession->GetIdSession()];
    ancienne = std::move(place);
    place = ASession;
  }
  if (ancienne) ancienne->Invalider();
}

bool TGestionSessionsUtilisateurs::FermerSession(const TGUID& AIdSession) {
  TRef<ISessionUtilisateur> session;
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    auto it = FSessions.find(AIdSession);
    if (it == FSessions.end()) return false;
    session = std::move(it->second);
    FSessions.erase(it);
  }
  session->Invalider();
  return true;
}

} // namespace Quorlin
