// What comes back of the mails an administered server sent: the counts of
// mails sent and refused and the refused addresses, as a result of a call
// ("au serveur" wording) or as an event of the server's journal, kept as
// XML and summed up in HTML.
#pragma once

#include "communication/I_AdminJournalEvenement.h"
#include "mail/smtp/MethodeEnvoiEMail.h"  // the recipients' lines
#include "serialisation/Resultat.h"

#include <set>

namespace Quorlin {

QL_RESSOURCE(ResultatsEnvoiMail, RS_AucunEMailEnvoye, u"Aucun e-mail n'a été envoyé")
QL_RESSOURCE(ResultatsEnvoiMail, RS_UnEnvoyeServeur, u"Le courrier électronique a été envoyé au serveur avec succès.")
QL_RESSOURCE(ResultatsEnvoiMail, RS_UnEnvoye, u"Le courrier électronique a été envoyé avec succès.")
QL_RESSOURCE(ResultatsEnvoiMail, RS_TousEnvoyesServeur_D,
             u"Les %d courriers électroniques ont été envoyés au serveur avec succès.")
QL_RESSOURCE(ResultatsEnvoiMail, RS_TousEnvoyes_D, u"Les %d courriers électroniques ont été envoyés avec succès.")
QL_RESSOURCE(ResultatsEnvoiMail, RS_UnNonEnvoye, u"L'e-mail n'a pas pu être envoyé.")
QL_RESSOURCE(ResultatsEnvoiMail, RS_AucunSur_D, u"Aucun e-mail n'a été envoyé (0/%d).")
QL_RESSOURCE(ResultatsEnvoiMail, RS_UnSurServeur_D, u"Un courrier électronique sur %d a été envoyé au serveur avec succès.")
QL_RESSOURCE(ResultatsEnvoiMail, RS_UnSur_D, u"Un courrier électronique sur %d a été envoyé avec succès.")
QL_RESSOURCE(ResultatsEnvoiMail, RS_PlusieursSurServeur_DD,
             u"%0:d courriers électroniques sur %1:d ont été envoyés au serveur avec succès.")
QL_RESSOURCE(ResultatsEnvoiMail, RS_PlusieursSur_DD, u"%0:d courriers électroniques sur %1:d ont été envoyés avec succès.")
QL_RESSOURCE(ResultatsEnvoiMail, RS_UnEchecSur_D, u"Un courrier électronique sur %d n'a pas pu être envoyé.")
QL_RESSOURCE(ResultatsEnvoiMail, RS_EchecsSurServeur_DD,
             u"%0:d courriers électroniques sur %1:d n'ont pas pu être envoyés.")
QL_RESSOURCE(ResultatsEnvoiMail, RS_CertainsNonEnvoyes_DD, u"Certains e-mails n'ont pas été envoyés : %0:d/%1:d.")
QL_RESSOURCE(ResultatsEnvoiMail, RS_EnvoiTermine, u"L'envoi est terminé")
QL_RESSOURCE(ResultatsEnvoiMail, RS_EnvoiEchoue, u"L'envoi a échoué")

struct IResultatEnvoiCourrierServeur : IResultat {
  QL_INTERFACE(IResultatEnvoiCourrierServeur, IResultat, "{3350F02C-A0B7-4F00-A5A3-D2530F3BAC83}")
  virtual String GetResumeHtml() = 0;
};

struct IEvenementEnvoiCourrier : IEvenementJournal {
  QL_INTERFACE(IEvenementEnvoiCourrier, IEvenementJournal, "{CEF84D29-8F13-4183-B47E-4D7221E6D525}")
  // The counts alone.
  virtual String GetResume() = 0;
};

// What both results hold and how they tell it.
class TResultatEnvoiMailServeur : public TResultat {
  QL_OBJET_SERIALISABLE(TResultatEnvoiMailServeur, TResultat)
public:
  using TResultat::TResultat;

  String GetMessage() override;
  bool EstErreur() override { return FNbEchec != 0; }
  // After the sub-results: the counts, then the sorted addresses.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  int32_t FNbSucces = 0;
  int32_t FNbEchec = 0;
  std::set<String> FDestinataires;

protected:
  // The counts part; AAuServeur: the wording of mails handed to a server.
  String TexteNombres(bool AAuServeur) const;
  String TexteDestinataires() const;
};

class TResultatEnvoiCourrier : public TImplemente<TResultatEnvoiMailServeur, IResultatEnvoiCourrierServeur,
                                                  IEvenementEnvoiCourrier> {
  QL_OBJET_SERIALISABLE(TResultatEnvoiCourrier, TResultatEnvoiMailServeur)
public:
  using TImplemente::TImplemente;

  String GetMessage() override;
  bool EstErreur() override { return FNbEchec != 0; }
  bool EstAnnulation() override { return TResultat::EstAnnulation(); }
  int32_t NbSousResultats() override { return TResultat::NbSousResultats(); }
  TTableauResultats SousResultats() override { return TResultat::SousResultats(); }
  TTableauResultats TousLesResultats() override { return TResultat::TousLesResultats(); }
  std::unique_ptr<Exception> CreerException() override { return TResultat::CreerException(); }
  void AjouterSousResultat(IResultat* AResultat) override { TResultat::AjouterSousResultat(AResultat); }
  void AjouterDans(IResultat* AParent) override { TResultat::AjouterDans(AParent); }

  String GetResumeHtml() override;
  String GetResume() override { return TexteNombres(false); }
  String GetTexteJournal() override { return GetMessage(); }
  TRef<IMetaInfoClasse> GetMetaInfoClasse() override { return MetaInfo(); }
  void EcrireDansXml(TNoeudXml AElement) override;
  // Invalid numbers raise; an "Erreur" that cannot be read is skipped.
  void LireDepuisXml(TNoeudXml AElement) override;

  int32_t FGenreUtilisateur = 0;
  int32_t FIdentUtilisateur = 0;
};

// Lets a peer's stream name both classes; the console calls it at start.
void DeclarerResultatsEnvoiMail();

} // namespace Quorlin
