/*
 * Turns stored messages into notifications and carries their fields through serialisation. A
 * GetNotification method builds a title and, for some messages, a caption from the resource texts
 * and the message's fields, then hands them to Remplir. Remplir has PreparerNotificationMessage
 * set the common values before it writes the specific ones, since the preparation resets both
 * output structures. The Serialiser and Deserialiser pairs work by position: the base class's part
 * comes first, and the fields are read back in the order they were written.
 */
#include "operations/messages/MessageAEnvoyer.h"

#include "foundation/Temps.h"
#include "platform/rtl/Format.h"
#include "serialisation/Formatter.h"
#include "platform/xml/EchappementXml.h"

#include <cmath>
#include <cstdio>

namespace Quorlin {

namespace DetailMessageAEnvoyer {

constexpr uint16_t KIconeAdministration = 0xF114;
constexpr uint32_t KCouleurAdministration = 0x006DBBFB;

TDateTime MaintenantLocal() { return UtcMsVersDateTime(MaintenantUtcMs(), false); }

// The drive ("C:") or network share ("\\serveur\partage") a path lies on.
String LecteurOuPartage(StringView AChemin) {
  // A colon in second place is enough to choose this case: "C:\Data\x.exe" gives "C:".
  if (AChemin.size() >= 2 && AChemin[1] == u':') return String(AChemin.substr(0, 2));
  auto separateur = [](char16_t c) { return c == u'\\' || c == u'/'; };
  if (AChemin.size() >= 2 && separateur(AChemin[0]) && separateur(AChemin[1])) {
    // The scan starts after the two leading separators and stops at the second one it meets: for
    // "\\serveur\partage\app" the first ends "serveur", the second ends "partage", and the result
    // is "\\serveur\partage". With fewer separators the loop runs to the end and the whole path is
    // returned.
    size_t i = 2, vus = 0;
    for (; i < AChemin.size(); ++i)
      if (separateur(AChemin[i]) && ++vus == 2) break;
    return String(AChemin.substr(0, i));
  }
  // A path with neither a drive nor a share, such as a relative one or an empty one, gives an
  // empty string.
  return String();
}

// Pads with a zero to at least two digits: 7 gives "07", 12 stays "12".
String DeuxChiffres(int v) {
  char t[8];
  std::snprintf(t, sizeof t, "%02d", v);
  return U(t);
}

// The short date and time as a French desktop writes them.
String DateCourte(TDateTime AValeur) {
  TSystemTime s;
  UtcMsVersSystemTime(s, DateTimeVersUtcMs(AValeur, true));
  return DeuxChiffres(s.wDay) + u"/" + DeuxChiffres(s.wMonth) + u"/" + IntToStr(s.wYear);
}

String HeureCourte(TDateTime AValeur) {
  TSystemTime s;
  UtcMsVersSystemTime(s, DateTimeVersUtcMs(AValeur, true));
  return DeuxChiffres(s.wHour) + u":" + DeuxChiffres(s.wMinute);
}

void Remplir(TObjet* AMessage, TypeInfosSection& AInfosSection, TNotificationProps& ANotification,
             const String& ATitre, const String& ACaption, TypeAffichagesNotification AAffichage) {
  // Must come before the assignments below: it replaces the whole notification, so a title or
  // caption set earlier would be erased.
  PreparerNotificationMessage(AMessage, AInfosSection, ANotification);
  ANotification.FTitle = ATitre;
  ANotification.FCaption = ACaption;
  ANotification.FAffichage = AAffichage;
}

const TypeAffichagesNotification KZone{TypeAffichageNotification::affZone};
const TypeAffichagesNotification KZonePopup{TypeAffichageNotification::affZone, TypeAffichageNotification::affPopup};

} // namespace DetailMessageAEnvoyer

using namespace DetailMessageAEnvoyer;

String TexteHtmlNotification(StringView ATexte) {
  // Escaping has to come first. Done the other way round, the inserted "<br />" would itself be
  // escaped and show up as text. Only the pair CR LF is replaced; a lone LF passes through
  // unchanged.
  return StringReplaceTout(EchapperXml(ATexte, oexGuillemets), u"\r\n", u"<br />");
}

void PreparerNotificationMessage(TObjet* AMessage, TypeInfosSection& AInfosSection,
                                 TNotificationProps& ANotification) {
  // Both structures are assigned afresh, so nothing the caller left in them survives. The title,
  // the caption and the display set stay at their defaults until the caller fills them.
  AInfosSection = TypeInfosSection{};
  AInfosSection.IndexAffichage = TypeSectionNotification::secAdministration;
  AInfosSection.TitleIcon = KIconeAdministration;
  AInfosSection.Color = KCouleurAdministration;
  ANotification = TNotificationProps{};
  ANotification.FDate = MaintenantLocal();
  // The identifier is the name of the message's class, not of the individual message, so two
  // messages of one class carry the same FId. AMessage is dereferenced here and must not be null.
  ANotification.FId = String(AMessage->ClassName());
  ANotification.FType = TypeNotification::nUnique;
  ANotification.FAction = TypeActionBoutonNotification::abnFermer;
  ANotification.FSourceGeneration = TypeSourceGenerationNotification::sceBaseProduit;
  ANotification.FCompteur = 1;
}

// --- messages with an information text ---------------------------------------------

void TMessageAvecInfo::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  // The base part is written first and Deserialiser reads it first. Fields carry no name in the
  // stream, so a new one has to be added at the same position in both methods.
  TResultatAvecTitre::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireString(FInfo);
}

void TMessageAvecInfo::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TResultatAvecTitre::Deserialiser(AFormateur, AFormat);
  FInfo = AFormateur->LireString();
}

// The two failure titles name a backup or an archive by its own words: the
// title is shown as plain text, so it is not escaped.
void TMessageEchecArchivage::GetNotification(TypeInfosSection& AInfosSection, TNotificationProps& ANotification) {
  // FInfo takes the place of %s: "31/12" gives "Echec de l'archivage du 31/12". The caption stays
  // empty because the title says it all.
  Remplir(this, AInfosSection, ANotification, Format(Res(RS_TitreEchecArchivage_S), {FInfo}), String(), KZone);
}

void TMessageEchecSauvegarde::GetNotification(TypeInfosSection& AInfosSection, TNotificationProps& ANotification) {
  Remplir(this, AInfosSection, ANotification, Format(Res(RS_TitreEchecSauvegarde_S), {FInfo}), String(), KZone);
}

void TMessageEchecImportExportAuto::GetNotification(TypeInfosSection& AInfosSection,
                                                    TNotificationProps& ANotification) {
  Remplir(this, AInfosSection, ANotification, EchapperXml(Res(RS_TitreEchecImportExportAuto), oexGuillemets),
          TexteHtmlNotification(FInfo), KZone);
}

void TMessageCorrectionDroitsProfils::GetNotification(TypeInfosSection& AInfosSection,
                                                      TNotificationProps& ANotification) {
  // KZonePopup asks for a popup as well as the entry in the notification area; the failure
  // messages above use the area alone.
  Remplir(this, AInfosSection, ANotification, EchapperXml(Res(RS_TitreCorrectionDroitsProfils), oexGuillemets),
          TexteHtmlNotification(FInfo), KZonePopup);
}

void TMessageAugmentationSecuriteDeFacto::GetNotification(TypeInfosSection& AInfosSection,
                                                          TNotificationProps& ANotification) {
  Remplir(this, AInfosSection, ANotification, EchapperXml(Res(RS_TitreAugmentationSecurite), oexGuillemets),
          TexteHtmlNotification(FInfo), KZonePopup);
}

// --- client programs ------------------------------------------------------------------

void TMessageMiseAJourClient::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TResultat::Serialiser(AFormateur, AFormat);
  // Four strings, then the date as a double. The three derived messages inherit this layout
  // unchanged, so reordering a field here affects them all, and Deserialiser has to follow.
  AFormateur->EcrireString(Application);
  AFormateur->EcrireString(Precision);
  AFormateur->EcrireString(VersionServeur);
  AFormateur->EcrireString(Emplacement);
  AFormateur->EcrireDouble(DateConnexion);
}

void TMessageMiseAJourClient::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TResultat::Deserialiser(AFormateur, AFormat);
  Application = AFormateur->LireString();
  Precision = AFormateur->LireString();
  VersionServeur = AFormateur->LireString();
  Emplacement = AFormateur->LireString();
  DateConnexion = AFormateur->LireDouble();
}

void TMessageMiseAJourClientSurDisqueDistant::GetNotification(TypeInfosSection& AInfosSection,
                                                              TNotificationProps& ANotification) {
  // The values are put into the text before it is escaped, so a "&" in a program name or a share
  // is escaped along with the rest. Emplacement is cut down to its drive or share, because the
  // sentence names where the shared client lies and not its full path.
  Remplir(this, AInfosSection, ANotification, EchapperXml(Res(RS_TitreClientSurDisqueDistant), oexGuillemets),
          TexteHtmlNotification(Format(Res(RS_TexteClientSurDisqueDistant_SSS),
                                       {Trim(Application), LecteurOuPartage(Emplacement), VersionServeur})),
          KZone);
}

void TMessageMiseAJourClientSpecifique::GetNotification(TypeInfosSection& AInfosSection,
                                                        TNotificationProps& ANotification) {
  // A date-time counts days in its whole part and the time of day in its fraction: 45000.75 gives
  // the day 45000, while the unrounded value still supplies 18:00 for the time shown.
  const TDateTime jour = std::floor(DateConnexion);
  Remplir(this, AInfosSection, ANotification,
          EchapperXml(Format(Res(RS_TitreClientSpecifique_S), {Application}), oexGuillemets),
          TexteHtmlNotification(Format(Res(RS_TexteClientSpecifique_SSSSSS),
                                       {Application, Emplacement, DateCourte(jour), HeureCourte(DateConnexion),
                                        Precision, VersionServeur})),
          KZone);
  // Has to follow Remplir, which sets FDate to the current time. The notification is thus dated on
  // the day of the connection and not when it is fetched.
  ANotification.FDate = jour;
}

void TMessageClientIncompatible::GetNotification(TypeInfosSection& AInfosSection, TNotificationProps& ANotification) {
  // An empty Precision selects the wording without a program name. The argument positions shift
  // with it: Application is %1 in the longer text but %0 in the shorter one, so each list must
  // match its own template.
  const String tentative = Precision.empty()
                               ? Format(Res(RS_TentativeSansPrecision_SS), {Application, Emplacement})
                               : Format(Res(RS_TentativeAvecPrecision_SSS), {Precision, Application, Emplacement});
  // The CR LF between the two sentences becomes a "<br />" in the caption.
  Remplir(this, AInfosSection, ANotification, EchapperXml(Res(RS_TitreClientIncompatible), oexGuillemets),
          TexteHtmlNotification(tentative + u"\r\n" + Res(RS_ConseilClientIncompatible)), KZone);
}

// --- the others ----------------------------------------------------------------------

void TMessageReinitialisationProfils::GetNotification(TypeInfosSection& AInfosSection,
                                                      TNotificationProps& ANotification) {
  Remplir(this, AInfosSection, ANotification, EchapperXml(Res(RS_TitreReinitialisationProfils), oexGuillemets),
          TexteHtmlNotification(Res(RS_TexteReinitialisationProfils)), KZonePopup);
}

void TMessageEspaceDisqueInsuffisant::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TResultatAvecTitre::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireString(Application);
  AFormateur->EcrireInt64(EspaceNecessaire);
  // The number of drives goes ahead of their names, since the reader has no other way to know
  // where the list ends.
  AFormateur->EcrireInteger(static_cast<int32_t>(Lecteurs.size()));
  for (const String& l : Lecteurs) AFormateur->EcrireString(l);
}

void TMessageEspaceDisqueInsuffisant::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TResultatAvecTitre::Deserialiser(AFormateur, AFormat);
  Application = AFormateur->LireString();
  EspaceNecessaire = AFormateur->LireInt64();
  // Zero or a negative count skips the loop and leaves an empty list.
  const int32_t n = AFormateur->LireInteger();
  // Grows as drives are actually read: a false count fails at the end.
  std::vector<String> lecteurs;
  for (int32_t i = 0; i < n; ++i) lecteurs.push_back(AFormateur->LireString());
  // Replaced only once every name has been read: if a read throws, the former list is still in
  // place, although Application and EspaceNecessaire have already changed.
  Lecteurs = std::move(lecteurs);
}

void TMessageEspaceDisqueInsuffisant::GetNotification(TypeInfosSection& AInfosSection,
                                                      TNotificationProps& ANotification) {
  String lecteurs;
  // The separator goes before each name except the first: "C:" and "D:" give "C:, D:", and no
  // drives give an empty string.
  for (size_t i = 0; i < Lecteurs.size(); ++i) lecteurs += (i ? u", " : u"") + Lecteurs[i];
  Remplir(this, AInfosSection, ANotification, EchapperXml(Res(RS_TitreEspaceDisqueInsuffisant), oexGuillemets),
          TexteHtmlNotification(Format(Res(RS_TexteEspaceDisqueInsuffisant_SDS),
                                       {Application, EspaceNecessaire, lecteurs})),
          KZone);
}

} // namespace Quorlin
