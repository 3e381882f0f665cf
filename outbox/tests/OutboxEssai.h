// The outbox of a controller for the tests that call it from another
// process: the base kept in "emails.bee" of a folder, its journal there, the
// login tokens watched by the given disconnection watch, and the
// authentication service offered on the given peer.
#pragma once

#include "outbox/GestionUtilisateurConnecteBBEE.h"
#include "outbox/ServiceAuthentificationBBEE.h"
#include "outbox/tests/BaseBBEEEssai.h"

#include "foundation/DictionnaireExtensions.h"
#include "sessions/GestionSessionsUtilisateurs.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace EssaiBBEE {

using namespace Quorlin;

// Members are destroyed in the reverse of their declaration: the service and the connected-user
// manager, both built on FBase.Tables(), go before the base, and the storage the base was opened
// on goes last. A new member that uses the tables belongs after FBase.
class TOutboxEssai {
public:
  TOutboxEssai(const String& ADossier, TListeProxiesServicesInvocables* AListe, IInterlocuteur* AInterlocuteur,
               IGestionDeconnexions* ADeconnexions, TGestionSessionsUtilisateurs* ASessions)
      : FStockage(ADossier + u"/emails.bee") {
    TDictionnaireExtensions* extensions = FBase.Tables()->Extensions();
    // The connected-user manager and the service share this one accessor, so both take the current
    // session from ASessions.
    TRef<IAccesseurLectureSessionCourante> courante(ASessions->GetAccesseurSessionCourante().Get());
    FJournal = TRef<TJournalisationBEE>(Nouveau<TJournalisationBEE>(ADossier));
    extensions->AjouterExtension(IJournalisationBEE::IID, static_cast<IJournalisationBEE*>(FJournal.Get()));
    extensions->AjouterExtension(IGestionSessionsUtilisateurs::IID,
                                 static_cast<IGestionSessionsUtilisateurs*>(ASessions));
    extensions->AjouterExtension(IGestionDeconnexions::IID, ADeconnexions);
    // Created before the connected-user manager, whose constructor takes it.
    FJetons = TRef<IGestionJetonsLoginBBEE>(Nouveau<TGestionJetonsLoginBBEE>(ADeconnexions));
    extensions->AjouterExtension(IGestionJetonsLoginBBEE::IID, FJetons.Get());
    FUtilisateur = TRef<IGestionUtilisateurConnecteBBEE>(
        Nouveau<TGestionUtilisateurConnecteBBEE>(FBase.Tables(), FJetons.Get(), courante.Get()));
    extensions->AjouterExtension(IGestionUtilisateurConnecteBBEE::IID, FUtilisateur.Get());
    // A non-null result means the opening failed. It is thrown from the constructor, so no test
    // goes on with an unopened base and the service is not created on one.
    if (TRef<IResultat> r = OuvrirBaseBBEE(FBase.Net(), &FStockage)) throw EResultat(r.Get());
    FService = TRef<TServiceAuthentification>(
        Nouveau<TServiceAuthentification>(AListe, FBase.Tables(), nullptr, courante.Get(), AInterlocuteur));
  }

  TRef<IGestionJetonsLoginBBEE> Jetons() const { return FJetons; }
  TRef<IGestionUtilisateurConnecteBBEE> UtilisateurConnecte() const { return FUtilisateur; }

private:
  TStockageBaseBBEE FStockage;
  TBaseBBEEOuverte FBase;
  TRef<TJournalisationBEE> FJournal;
  TRef<IGestionJetonsLoginBBEE> FJetons;
  TRef<IGestionUtilisateurConnecteBBEE> FUtilisateur;
  TRef<TServiceAuthentification> FService;
};

// Every line the outbox journal of the folder holds.
inline String LireJournalBBEE(const std::filesystem::path& ADossier) {
  std::string texte;
  const std::filesystem::path dossier = std::filesystem::path(U8(TJournalisationBEE::Dossier(U(ADossier.string()))));
  // A journal folder that does not exist gives an empty text, where the directory iterator below
  // would throw.
  if (!std::filesystem::exists(dossier)) return String();
  // The iteration order is unspecified: with files of several days the text is good for searching
  // a line, not for checking the order of days.
  for (const auto& entree : std::filesystem::directory_iterator(dossier)) {
    std::ifstream f(entree.path(), std::ios::binary);
    texte.append(std::istreambuf_iterator<char>(f), {});
  }
  return U(texte);
}

} // namespace EssaiBBEE
