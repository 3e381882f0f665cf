// The server's mail sending as the tests see it: each batch handed over is
// read at once (subject, direct recipients, HTML as sent, the logo part),
// and nothing leaves the process.
#pragma once

#include "mail/smtp/EnvoiCourriersHtml.h"
#include "mail/smtp/I_GestionEnvoiMail.h"

#include <vector>

namespace QuorlinTest {

using namespace Quorlin;

struct TCourrierLu {
  String Objet;
  std::vector<String> Adresses;
  // As it goes out: characters beyond ASCII written as entities.
  String Html;
  // Headers and content of the part beside the HTML, empty when none.
  std::vector<String> EntetesLogo;
  String ContenuLogo;
  // The whole mail as it would go to the SMTP server.
  String Texte;
};

class TEnvoiMailEssai : public TImplemente<TObjetInterfacable, IGestionEnvoiMail> {
  QL_CLASSE(TEnvoiMailEssai, TObjetInterfacable)

  // Reads the batch when the batch asks whether it may go, then says no.
  class TLecteur : public TImplemente<TObjetInterfacable, IProtectionEnvoi> {
    QL_CLASSE(TLecteur, TObjetInterfacable)
  public:
    explicit TLecteur(TEnvoiMailEssai* AEnvoi) : FEnvoi(AEnvoi) {}
    void SetCourriers(const TListeCourriersHtml& ACourriers) override {
      std::vector<TCourrierLu> lot;
      for (TCourrierHtml* c : ACourriers) {
        TCourrierLu lu;
        lu.Objet = c->FObjet;
        for (const auto& d : DestinatairesDeGenre(c->FDestinataires, TypeGenreDestinataireEMail::gdeDirect))
          lu.Adresses.push_back(d.Adresse);
        lu.Html = c->SectionHtml()->FContenu;
        if (c->Corps()->GetNombreSections() > 1) {
          lu.EntetesLogo = c->Corps()->GetSection(1)->GetEntetes();
          lu.ContenuLogo = c->Corps()->GetSection(1)->FContenu;
        }
        TypeInfoExpediteurSmtp expediteur;
        expediteur.NomEtAdresse = TypeNomEtAdresseEMail::Create(u"Serveur", u"serveur@exemple.org");
        lu.Texte = c->EntetesEtContenu(expediteur);
        lot.push_back(std::move(lu));
      }
      FEnvoi->Lots.push_back(std::move(lot));
    }
    bool EnvoiAutorise() override { return false; }

  private:
    TEnvoiMailEssai* FEnvoi;
  };

  class TMethode : public TImplemente<TObjetInterfacable, IMethodeEnvoiEMail> {
    QL_CLASSE(TMethode, TObjetInterfacable)
  public:
    TRef<IResultat> Envoyer(const TypeCourriersSmtp&, ICallbackEMail*, bool) override { return nullptr; }
    TypeNomEtAdresseEMail GetExpediteurImpose() override { return {}; }
    bool PeutEnvoyer() override { return true; }
    void DemanderInterruption(const String&) override {}
    void SetProgression(IProgression*) override {}
    void SetTraceur(TCustomTraceur*) override {}
  };

  class TConvertisseur : public TImplemente<TObjetInterfacable, IConvertisseurEMail> {
    QL_CLASSE(TConvertisseur, TObjetInterfacable)
  public:
    TypeCourriersSmtp Convertir(const TListeCourriersHtml&, const TypeNomEtAdresseEMail&) override { return {}; }
  };

public:
  bool EnvoiMailPossible() override { return Possible; }
  void EnvoyerCourriers(String& AErreur, TEnvoiCourriersHtml& ACourriers) override {
    ++Appels;
    if (Echec) throw Exception(u"Envoi impossible (essai)");
    TypeParametresEmail parametres;
    parametres.MethodeEnvoiEMail = TRef<IMethodeEnvoiEMail>(Nouveau<TMethode>());
    parametres.ConvertisseurEMail = TRef<IConvertisseurEMail>(Nouveau<TConvertisseur>());
    parametres.ProtectionEnvoi = TRef<IProtectionEnvoi>(Nouveau<TLecteur>(this));
    ACourriers.EnvoyerTout(parametres, false, nullptr, false, nullptr);
    AErreur.clear();
  }
  String Envoyer(std::unique_ptr<TEnvoiCourriersHtml>& ACourriers, bool) override {
    String erreur;
    EnvoyerCourriers(erreur, *ACourriers);
    ACourriers.reset();
    return u"{essai}";
  }

  // Every mail of every batch, in order.
  std::vector<TCourrierLu> Courriers() const {
    std::vector<TCourrierLu> tous;
    for (const auto& lot : Lots) tous.insert(tous.end(), lot.begin(), lot.end());
    return tous;
  }

  bool Possible = true;
  bool Echec = false;
  int Appels = 0;
  std::vector<std::vector<TCourrierLu>> Lots;
};

} // namespace QuorlinTest
