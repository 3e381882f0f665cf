/*
 * Turns the counts of mails sent and refused, and the set of refused addresses, into message text,
 * a serialised stream, an HTML summary and journal XML. TexteNombres chooses the sentence from the
 * counts and TexteDestinataires appends the addresses; the two GetMessage methods differ only in
 * the wording flag they pass. Each writer has a reader that must change with it: the stream pair
 * depends on the order of the fields, the XML pair on the names of the nodes.
 */
#include "console/mail/ResultatsEnvoiMail.h"

#include "foundation/XMLUtils.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Offuscation.h"
#include "serialisation/Erreur.h"
#include "serialisation/Formatter.h"

namespace Quorlin {

// The order of the tests matters: once t == 0 is excluded, e == 0 means all were sent and s == 0
// means none was.
String TResultatEnvoiMailServeur::TexteNombres(bool AAuServeur) const {
  const int32_t s = FNbSucces, e = FNbEchec, t = s + e;
  if (t == 0) return Res(RS_AucunEMailEnvoye);
  if (e == 0) return t == 1 ? Res(AAuServeur ? RS_UnEnvoyeServeur : RS_UnEnvoye)
                            : Format(Res(AAuServeur ? RS_TousEnvoyesServeur_D : RS_TousEnvoyes_D), {t});
  if (s == 0) return t == 1 ? Res(RS_UnNonEnvoye) : Format(Res(RS_AucunSur_D), {t});
  // Both counts are at least 1 here, so t is at least 2 and two lines are built. With s = 3 and e
  // = 2, the local wording gives "3 ... sur 5 ..." and then "... : 2/5."
  String texte = s == 1 ? Format(Res(AAuServeur ? RS_UnSurServeur_D : RS_UnSur_D), {t})
                        : Format(Res(AAuServeur ? RS_PlusieursSurServeur_DD : RS_PlusieursSur_DD), {s, t});
  texte += u"\r\n";
  texte += e == 1 ? Format(Res(RS_UnEchecSur_D), {t})
                  : Format(Res(AAuServeur ? RS_EchecsSurServeur_DD : RS_CertainsNonEnvoyes_DD), {e, t});
  return texte;
}

String TResultatEnvoiMailServeur::TexteDestinataires() const {
  if (FNbEchec == 0) return {};
  // The singular follows the number of distinct addresses, not FNbEchec: two mails refused for one
  // address name it once. Each text begins with a line break because it is glued to the end of
  // TexteNombres.
  if (FDestinataires.size() == 1) return u"\r\n" + Format(Res(RS_DestinataireConcerne_S), {*FDestinataires.begin()});
  String texte = u"\r\n" + Res(RS_DestinatairesConcernes);
  for (const String& d : FDestinataires) texte += u"\r\n\t" + d;
  return texte;
}

String TResultatEnvoiMailServeur::GetMessage() { return TexteNombres(true) + TexteDestinataires(); }

void TResultatEnvoiMailServeur::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TResultat::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireInteger(FNbSucces);
  AFormateur->EcrireInteger(FNbEchec);
  // The size goes before the addresses so that Deserialiser knows how many strings to read.
  AFormateur->EcrireInteger(int32_t(FDestinataires.size()));
  for (const String& d : FDestinataires) AFormateur->EcrireString(d);
}

void TResultatEnvoiMailServeur::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TResultat::Deserialiser(AFormateur, AFormat);
  FNbSucces = AFormateur->LireInteger();
  FNbEchec = AFormateur->LireInteger();
  const int32_t n = AFormateur->LireInteger();
  // Emptied first, so the addresses read replace those held before; a count of zero or less leaves
  // the set empty.
  FDestinataires.clear();
  // A count from a peer is read item by item, never reserved ahead.
  for (int32_t i = 0; i < n; ++i) FDestinataires.insert(AFormateur->LireString());
}

String TResultatEnvoiCourrier::GetMessage() { return TexteNombres(false) + TexteDestinataires(); }

String TResultatEnvoiCourrier::GetResumeHtml() {
  const int32_t s = FNbSucces, e = FNbEchec, t = s + e;
  String titre, couleur, texte;
  // With nothing sent or refused, the title and the colour stay empty and only the sentence
  // carries text.
  if (t == 0) {
    texte = Res(RS_AucunEMailEnvoye);
  } else if (e == 0) {
    titre = Res(RS_EnvoiTermine);
    couleur = u"#000000";
    texte = t == 1 ? Res(RS_UnEnvoye) : Format(Res(RS_TousEnvoyes_D), {t});
  } else {
    // One failure is enough for the red title: s = 3 and e = 2 still gives "L'envoi a échoué",
    // with 2/5 in the sentence.
    titre = Res(RS_EnvoiEchoue);
    couleur = u"#FF0000";
    texte = s > 0 ? Format(Res(RS_CertainsNonEnvoyes_DD), {e, t})
                  : (t == 1 ? Res(RS_UnNonEnvoye) : Format(Res(RS_AucunSur_D), {t}));
  }
  return Format(u"<p><span style=\"font-size: 24px;font-weight: bold;\">%0:s</span><br/><span style=\"color: %1:s;\">%2:s</span></p>",
                {titre, couleur, texte});
}

void TResultatEnvoiCourrier::EcrireDansXml(TNoeudXml AElement) {
  AElement.AffecterAttribut(u"genreUtilisateur", IntToStr(FGenreUtilisateur));
  AElement.AffecterAttribut(u"identUtilisateur", IntToStr(FIdentUtilisateur));
  TXMLUtils::AjouterNoeudInt(AElement, u"NbSucces", FNbSucces);
  TXMLUtils::AjouterNoeudInt(AElement, u"NbEchec", FNbEchec);
  TNoeudXml destinataires = TXMLUtils::AjouterNoeudFils(AElement, u"Destinataires");
  // Journals are read by others: the addresses are not written in clear.
  for (const String& d : FDestinataires)
    TXMLUtils::AjouterNoeudTexte(destinataires, u"Destinataire", TypeLoginOffusque::Create(d).GetHexa());
  TNoeudXml erreurs = TXMLUtils::AjouterNoeudFils(AElement, u"Erreurs");
  // Only the message of a sub-result is kept, so its class is lost; LireDepuisXml rebuilds each
  // one with CreerErreur. Null references and empty messages leave no node.
  for (const TRef<IResultat>& r : SousResultats()) {
    const String message = r ? r->GetMessage() : String();
    if (!message.empty()) TXMLUtils::AjouterNoeudTexte(erreurs, u"Erreur", message);
  }
}

void TResultatEnvoiCourrier::LireDepuisXml(TNoeudXml AElement) {
  FGenreUtilisateur = StrToInt(AElement.Attribut(u"genreUtilisateur"));
  FIdentUtilisateur = StrToInt(AElement.Attribut(u"identUtilisateur"));
  // Children are matched by name, so their order is free and unknown elements are ignored.
  // Addresses and errors are added to those already held, and a missing count keeps its value:
  // start from a new object.
  for (TNoeudXml fils = AElement.PremierFils(); fils; fils = fils.Suivant()) {
    if (fils.Genre() != TypeNoeudXml::nxElement) continue;
    const String nom = fils.Nom();
    if (nom == u"NbSucces" || nom == u"NbEchec") {
      const TNoeudXml texte = fils.PremierFils();
      const int32_t valeur = StrToInt(texte ? texte.Valeur() : String());
      (nom == u"NbSucces" ? FNbSucces : FNbEchec) = valeur;
    } else if (nom == u"Destinataires") {
      for (TNoeudXml d = fils.PremierFils(); d; d = d.Suivant())
        if (d.Genre() == TypeNoeudXml::nxElement && d.Nom() == u"Destinataire")
          FDestinataires.insert(TypeLoginOffusque::CreateHexa(d.Texte()).GetEnClair());
    } else if (nom == u"Erreurs") {
      for (TNoeudXml e = fils.PremierFils(); e; e = e.Suivant()) {
        if (e.Genre() != TypeNoeudXml::nxElement || e.Nom() != u"Erreur") continue;
        // The try is inside the loop, so an entry that throws loses only itself and the next ones
        // are still read.
        try {
          const String message = e.Texte();
          if (!message.empty()) AjouterSousResultat(CreerErreur(message).Get());
        } catch (const std::exception&) {
        }
      }
    }
  }
}

void DeclarerResultatsEnvoiMail() {
  TResultatEnvoiMailServeur::MetaInfoClasse();
  TResultatEnvoiCourrier::MetaInfoClasse();
}

namespace {
// The comma expression runs the declaration during static initialisation and yields true just to
// give the constant a value.
[[maybe_unused]] const bool GResultatsEnvoiMailDeclares = (DeclarerResultatsEnvoiMail(), true);
} // namespace

} // namespace Quorlin
