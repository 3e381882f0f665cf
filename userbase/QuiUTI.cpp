#include "userbase/QuiUTI.h"

#include "userbase/BaseXiUTI.h"
#include "userbase/TableUTI_IdSourceIdentifiant.h"

namespace Quorlin {

TQuiUTI::TQuiUTI(IAccesseurBaseUTI* AAccesseurBase, uint32_t AIdent) : FAccesseurBase(AAccesseurBase), FIdent(AIdent) {}

TQuiUTI::~TQuiUTI() = default;

TBaseXiUTI* TQuiUTI::GetBase() {
  if (!FBase && FAccesseurBase) FBase = FAccesseurBase->GetBaseUTI();
  return FBase;
}

void TQuiUTI::ViderCache() {
  FBase = nullptr;
  FNumeroArticle = 0;
}

uint32_t TQuiUTI::GetNumeroArticle() {
  TBaseXiUTI* base = GetBase();
  TXiUtilisateur* utilisateurs = base ? base->Utilisateur() : nullptr;
  if (!utilisateurs) return 0;
  // A deleted user's number goes to the next user made: the number kept
  // stands for this user only while its article still bears his ident.
  if (FNumeroArticle == 0 || utilisateurs->IdentParNumero(FNumeroArticle) != FIdent)
    FNumeroArticle = utilisateurs->NumeroParIdent(FIdent);
  return FNumeroArticle;
}

String TQuiUTI::GetNom(uint8_t AFormat) {
  const uint32_t numero = GetNumeroArticle();
  return numero ? GetBase()->Utilisateur()->GetLibelleUtilisateur(numero, AFormat) : String();
}

TypeLoginOffusque TQuiUTI::GetLogin() {
  const uint32_t numero = GetNumeroArticle();
  return numero ? GetBase()->Utilisateur()->GetLogin(numero) : TypeLoginOffusque::Create(u"");
}

TypeMotDePasseOffusque TQuiUTI::GetMotDePasse() {
  const uint32_t numero = GetNumeroArticle();
  return numero ? GetBase()->Utilisateur()->GetEmpreinteMotDePasse(numero) : TypeMotDePasseOffusque::Create(u"");
}

String TQuiUTI::GetEMail() {
  const uint32_t numero = GetNumeroArticle();
  return numero ? GetBase()->Utilisateur()->GetEmail(numero) : String();
}

bool TQuiUTI::EstSuperAdministrateur() {
  const uint32_t numero = GetNumeroArticle();
  return numero && GetBase()->Utilisateur()->GetFonctionsUtilisateur(numero).Contient(
                       TypeFonctionUtilisateur::FU_SuperAdministrateur);
}

bool TQuiUTI::EstAdminBasePotentiel() {
  const uint32_t numero = GetNumeroArticle();
  return numero && GetBase()->Utilisateur()->EstAdminBasePotentiel(numero);
}

String TQuiUTI::GetIdentifiantSource() {
  const uint32_t numero = GetNumeroArticle();
  TXiIdSourceIdentifiant* identifiants = numero ? GetBase()->IdSourceIdentifiant() : nullptr;
  if (!identifiants) return String();
  const uint32_t ligne = identifiants->NumeroParUtilisateurEtSource(numero, TypeSrcIdentifiant::SI_Cas);
  TypeIdSourceIdentifiant identifiant;
  if (!ligne || !identifiants->TryGetArticle(ligne, identifiant)) return String();
  return identifiant.Identifiant.GetEnClair();
}

bool TQuiUTI::TryGetQuiUTI(TQui* AQui, TQuiUTI*& AQuiUTI) {
  AQuiUTI = dynamic_cast<TQuiUTI*>(AQui);
  return AQuiUTI != nullptr;
}

} // namespace Quorlin
