// The HTML mail both programs compose, as a tree of MIME entities written as
// the text of a mail (headers, blank line, body), and the address test.
#pragma once

#include "mail/settings/ParametresMail.h"
#include "platform/rtl/ChaineRessource.h"

#include <memory>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(CourrierHtml, RS_AdresseMalFormee_S, u"L'adresse e-mail \"%s\" est mal formée.")
QL_RESSOURCE(CourrierHtml, RS_ValeurEnteteAvecFinDeLigne_S,
             u"La valeur d'un en-tête de courrier électronique contient un retour à la ligne (%s).")

class TOutilsAdresseMail {
public:
  // Atoms without blanks, "@" or "." joined by single dots, one "@", and a
  // domain of at least two atoms.
  static bool EstCorrectementFormee(const String& AAdresseMail);
  // Each piece between ";", trimmed, must be well formed (empty text: true);
  // a ";" at the very end adds no piece.
  static bool SontCorrectementFormees(const String& AAdresseMail);
  static bool EstUtilisable(const String& AAdresseMail);
};

class TObjetMime {
public:
  TObjetMime(const String& ATypeMedia, const String& ACodage);
  virtual ~TObjetMime() = default;
  TObjetMime(const TObjetMime&) = delete;
  TObjetMime& operator=(const TObjetMime&) = delete;

  void AjouterEntete(const String& AEntete) { FEntetes.push_back(AEntete); }
  // Owned by this entity.
  TObjetMime* AjouterSection(const String& ATypeMedia, const String& ACodage);
  TObjetMime* GetSection(int32_t AIndice) const { return FSections.at(static_cast<size_t>(AIndice)).get(); }
  int32_t GetNombreSections() const { return static_cast<int32_t>(FSections.size()); }
  std::vector<String> GetEntetes() const { return FEntetes; }
  void Vider() { FSections.clear(); }
  // AEntetesEncodees: header lines already as they must be written, after
  // the object's own.
  virtual String EnChaine(const std::vector<String>& AEntetesSuplementaires, bool AConteneur,
                          const std::vector<String>& AEntetesEncodees = {}) const;

  String FContenu;
  String FSeparateur;
  bool FReduireSiUneSeuleSection = false;

protected:
  std::vector<String> FEntetes;
  std::vector<std::unique_ptr<TObjetMime>> FSections;
};

class TCourrierHtml : public TObjetMime {
public:
  explicit TCourrierHtml(const String& ASeparateur);

  void AjouterDestinataireDeGenre(const TypeNomEtAdresseEMail& ANomEtAdresse, TypeGenreDestinataireEMail AGenre);
  void AjouterDestinatairesDeGenre(const TypeNomsEtAdressesEMail& ANomsEtAdresses, TypeGenreDestinataireEMail AGenre);
  void AjouterEntetePersonnalise(const String& AEntete) { FEntetesSup.push_back(AEntete); }
  static bool TryConstruireNomsEtAdressesEMail(const String& APrenom, const String& ANom, const String& AEmail,
                                               TypeNomsEtAdressesEMail& ANomsEtAdresses);
  static TypeNomsEtAdressesEMail ConstruireNomsEtAdressesEMail(const String& APrenom, const String& ANom,
                                                               const String& AEmail);
  static String GetDateRfc822();
  static String DebutHTML(const String& AObjet);
  static String FinHTML() { return u"  </body>\r\n</html>"; }
  String GetContenuHtml() const;
  // Characters outside ASCII become named HTML entities.
  void SetContenuHtml(const String& AValeur);
  // Headers and body ready for DATA.  A CR or LF in a header value raises:
  // it would add header lines (a hidden Bcc) to the mail.
  String EntetesEtContenu(const TypeInfoExpediteurSmtp& AInfoExpediteur) const;
  virtual void Finaliser(const String& ADateRfc822) { FDateRfc822 = ADateRfc822; }

  TObjetMime* Corps() const { return GetSection(0); }
  TObjetMime* SectionHtml() const { return Corps()->GetSection(0); }

  TypeDestinatairesEMail FDestinataires;
  String FObjet;
  String FNomMailer;
  String FIdentifiant;
  String FDateRfc822;
  String FDeLaPartDe;
  std::vector<String> FEntetesSup;
  bool FAvecAttachement = false;
};

} // namespace Quorlin
