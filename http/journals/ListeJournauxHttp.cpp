#include "http/journals/ListeJournauxHttp.h"

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "foundation/XMLUtils.h"
#include "platform/rtl/Chaine.h"

namespace Quorlin {

namespace DetailListeJournauxHttp {
TNoeudXml FilsNomme(const TNoeudXml& APere, const String& ANom) {
  if (!APere) return TNoeudXml();
  for (const TNoeudXml& f : APere.Fils())
    if (f.Genre() == TypeNoeudXml::nxElement && f.Nom() == ANom) return f;
  return TNoeudXml();
}
} // namespace DetailListeJournauxHttp

TListeJournauxHttp::TListeJournauxHttp(IPersistanceParametresApplicatif* AParametres, const String& ANomNoeudGroupe)
    : TImplemente(true), FParametres(AParametres), FNomNoeudGroupe(ANomNoeudGroupe) {}

TListeJournauxHttp::~TListeJournauxHttp() = default;

TRef<IAdministrationJournal> TListeJournauxHttp::GetJournal(const String& ANom) {
  const auto i = FJournaux.find(ANom);
  return i == FJournaux.end() ? nullptr : i->second.Journal;
}

String TListeJournauxHttp::GetNomNoeudSauvegarde(const String& ANom) {
  const auto i = FJournaux.find(ANom);
  return i == FJournaux.end() ? String() : i->second.NomNoeudSauvegarde;
}

TypeListeAdminJournalHttp TListeJournauxHttp::GetJournaux() {
  TypeListeAdminJournalHttp liste;
  liste.reserve(FJournaux.size());
  for (const auto& [nom, info] : FJournaux) liste.push_back(info.Journal);
  return liste;
}

void TListeJournauxHttp::AjouterJournal(IAdministrationJournal* AJournal, const String& ANomNoeudSauvegarde) {
  if (!AJournal) return;
  const auto [i, ajoute] = FJournaux.try_emplace(AJournal->GetNom(), TypeInfoJournal{AJournal, ANomNoeudSauvegarde});
  if (ajoute && !ANomNoeudSauvegarde.empty()) RestaurerEtat(i->second);
}

void TListeJournauxHttp::RestaurerEtat(const TypeInfoJournal& AInfo) {
  using DetailListeJournauxHttp::FilsNomme;
  if (!FParametres) return;
  const TNoeudXml groupe = FilsNomme(FParametres->GetNodeRoot(), FNomNoeudGroupe);
  const TNoeudXml noeud = FilsNomme(groupe, AInfo.NomNoeudSauvegarde);
  if (!noeud) return;
  const TNoeudXml actif = FilsNomme(noeud, u"ACTIF");
  AInfo.Journal->SetActif(actif && StrToIntDef(Trim(actif.Texte()), 0) > 0);
}

void TListeJournauxHttp::SauvegarderEtat(const String& ANom) {
  const auto i = FJournaux.find(ANom);
  if (!FParametres || i == FJournaux.end() || i->second.NomNoeudSauvegarde.empty()) return;
  const TNoeudXml groupe = FParametres->AjouterNoeud(FNomNoeudGroupe, 1, false);
  if (TNoeudXml ancien = DetailListeJournauxHttp::FilsNomme(groupe, i->second.NomNoeudSauvegarde))
    TXMLUtils::SupprimerNoeud(ancien);
  const TNoeudXml noeud = TXMLUtils::AjouterNoeudFils(groupe, i->second.NomNoeudSauvegarde);
  if (i->second.Journal->GetActif()) TXMLUtils::AjouterNoeudTexte(noeud, u"ACTIF", u"1");
  FParametres->EcrireFichier();
}

TRef<IListeJournauxHttp> CreerListeJournauxHttp(IPersistanceParametresApplicatif* AParametres,
                                                const String& ASuffixe) {
  return Nouveau<TListeJournauxHttp>(AParametres, u"LOGS_" + ASuffixe);
}

} // namespace Quorlin
