// The translation modules of the console's script modules: each carries the
// texts of one script as a structured object, keyed by the script's file.
#pragma once

#include "web/translations/TraductionsHttp.h"

#include <vector>

namespace Quorlin {

// The class holds no data of its own: the constructor hands the script's name to the base and the
// override supplies the texts. The modules below keep this shape, so a new one needs a class here,
// a body for ConstruireTraductions and, if every root block must register it, a place in
// CreerModulesTraductionHttpCommuns.
class TModuleTraductionHttpCP : public TModuleTraductionHttp {
  // The macro repeats the class and its direct base, so both names must follow any renaming or
  // change of parent in the line above.
  QL_CLASSE(TModuleTraductionHttpCP, TModuleTraductionHttp)
public:
  // With a single name, the same word also ends the resource group: the texts of this module are
  // declared under Glossaire_GlossaireCP.
  TModuleTraductionHttpCP() : TModuleTraductionHttp(u"GlossaireCP") {}

protected:
  // Overrides a virtual method of the base and stays protected, so outside code cannot call it
  // through this type. The body fills the module by calling the base's Ajouter methods.
  void ConstruireTraductions() override;
};

// Carries the month names as two arrays of twelve entries, full and abbreviated, where the
// position in the array stands for the month.
class TModuleTraductionHttpDate : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpDate, TModuleTraductionHttp)
public:
  // Two names are passed when the script and its text group differ: the script is ObjetDate, while
  // the resources sit under Glossaire_Date.
  TModuleTraductionHttpDate() : TModuleTraductionHttp(u"ObjetDate", u"Date") {}

protected:
  void ConstruireTraductions() override;
};

// Holds the heading and the lines of the password rule list. The class name shortens the script's
// name, so a search for ValidationMotDePasse finds the constructor, not the class.
class TModuleTraductionHttpValidationMDP : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpValidationMDP, TModuleTraductionHttp)
public:
  TModuleTraductionHttpValidationMDP() : TModuleTraductionHttp(u"ValidationMotDePasse") {}

protected:
  void ConstruireTraductions() override;
};

// Mixes one visible mark with texts grouped under the "WAI." prefix.
class TModuleTraductionHttpCalendrier : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpCalendrier, TModuleTraductionHttp)
public:
  TModuleTraductionHttpCalendrier() : TModuleTraductionHttp(u"ObjetCalendrier") {}

protected:
  void ConstruireTraductions() override;
};

// Pairs the long wording of a mark's annotation with its one-letter code, under two key prefixes,
// and adds the texts of the mark's input field.
class TModuleTraductionHttpNote : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpNote, TModuleTraductionHttp)
public:
  TModuleTraductionHttpNote() : TModuleTraductionHttp(u"TypeNote") {}

protected:
  void ConstruireTraductions() override;
};

// Unlike the plain lists of texts, this module assembles sentences and HTML tags while it is
// built, and puts the name of the registered application into them.
class TModuleTraductionHttpUtilitaireMAJServeur : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpUtilitaireMAJServeur, TModuleTraductionHttp)
public:
  TModuleTraductionHttpUtilitaireMAJServeur() : TModuleTraductionHttp(u"UtilitaireMAJServeur") {}

protected:
  void ConstruireTraductions() override;
};

class TModuleTraductionHttpTextareaMax : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpTextareaMax, TModuleTraductionHttp)
public:
  // The script's name has a dot and a lower-case m, "QLHtml.Textareamax", while the text group is
  // written "TextareaMax". The two spellings are separate strings and must not be aligned by
  // mistake.
  TModuleTraductionHttpTextareaMax() : TModuleTraductionHttp(u"QLHtml.Textareamax", u"TextareaMax") {}

protected:
  void ConstruireTraductions() override;
};

// The largest of the glossaries built from a single list: messages, buttons and hints of lists,
// then the texts under the "wai." prefix.
class TModuleTraductionHttpListe : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpListe, TModuleTraductionHttp)
public:
  TModuleTraductionHttpListe() : TModuleTraductionHttp(u"GlossaireListe") {}

protected:
  void ConstruireTraductions() override;
};

class TModuleTraductionHttpTreeView : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpTreeView, TModuleTraductionHttp)
public:
  // The leading underscore belongs to the script's name; the text group is "Treeview", with a
  // lower-case v, unlike the class name.
  TModuleTraductionHttpTreeView() : TModuleTraductionHttp(u"_ObjetDonneesTreeView", u"Treeview") {}

protected:
  void ConstruireTraductions() override;
};

// Texts for moving a window to a corner or the centre and for resizing it.
class TModuleTraductionHttpObjetFenetre_Espace : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpObjetFenetre_Espace, TModuleTraductionHttp)
public:
  TModuleTraductionHttpObjetFenetre_Espace() : TModuleTraductionHttp(u"ObjetFenetre_Espace") {}

protected:
  void ConstruireTraductions() override;
};

class TModuleTraductionHttpTraductionsParametresEMailCP : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpTraductionsParametresEMailCP, TModuleTraductionHttp)
public:
  // The second name drops the word "Traductions" that starts the first one, and matches the
  // resource group Glossaire_ParametresEMailCP.
  TModuleTraductionHttpTraductionsParametresEMailCP() : TModuleTraductionHttp(u"TraductionsParametresEMailCP", u"ParametresEMailCP") {}

protected:
  void ConstruireTraductions() override;
};

// Covers two dialogues about an e-mail account, its creation and its recovery, kept apart by the
// prefixes "CreationEmail." and "EMailRecup." inside one module.
class TModuleTraductionHttpObjetFenetre_CreationCompteBEE : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpObjetFenetre_CreationCompteBEE, TModuleTraductionHttp)
public:
  TModuleTraductionHttpObjetFenetre_CreationCompteBEE() : TModuleTraductionHttp(u"ObjetFenetre_CreationCompteBEE") {}

protected:
  void ConstruireTraductions() override;
};

class TModuleTraductionHttpFenetre_CreationNotifApp : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpFenetre_CreationNotifApp, TModuleTraductionHttp)
public:
  // The script's name starts with "Objet", which the class name leaves out.
  TModuleTraductionHttpFenetre_CreationNotifApp() : TModuleTraductionHttp(u"ObjetFenetre_CreationNotifApp") {}

protected:
  void ConstruireTraductions() override;
};

// Provides separate texts for no notification, one and several, so that the count decides which
// key is read.
class TModuleTraductionHttpObjetCentraleNotifications : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpObjetCentraleNotifications, TModuleTraductionHttp)
public:
  TModuleTraductionHttpObjetCentraleNotifications() : TModuleTraductionHttp(u"ObjetCentraleNotifications") {}

protected:
  void ConstruireTraductions() override;
};

class TModuleTraductionHttpAppliMobile : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpAppliMobile, TModuleTraductionHttp)
public:
  // Here too the first name is the script and the second the text group, Glossaire_AppliMobile.
  TModuleTraductionHttpAppliMobile() : TModuleTraductionHttp(u"TraductionsAppliMobile", u"AppliMobile") {}

protected:
  void ConstruireTraductions() override;
};

class TModuleTraductionHttpDoubleAuthentification : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpDoubleAuthentification, TModuleTraductionHttp)
public:
  // The short form "DoubleAuth" appears in both names, while the class spells the word in full.
  TModuleTraductionHttpDoubleAuthentification() : TModuleTraductionHttp(u"TraductionsDoubleAuth", u"DoubleAuth") {}

protected:
  void ConstruireTraductions() override;
};

class TModuleTraductionHttpEMailsEnvoyes : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpEMailsEnvoyes, TModuleTraductionHttp)
public:
  // The script's name writes "Emails" where the class writes "EMails"; the strings differ by case,
  // so copying the class name would give another key.
  TModuleTraductionHttpEMailsEnvoyes() : TModuleTraductionHttp(u"DonneesListe_EmailsEnvoyes") {}

protected:
  void ConstruireTraductions() override;
};

class TModuleTraductionHttpTypeSexe : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpTypeSexe, TModuleTraductionHttp)
public:
  TModuleTraductionHttpTypeSexe() : TModuleTraductionHttp(u"TypeSexe") {}

protected:
  void ConstruireTraductions() override;
};

class TModuleTraductionHttpTypeArrondi : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpTypeArrondi, TModuleTraductionHttp)
public:
  TModuleTraductionHttpTypeArrondi() : TModuleTraductionHttp(u"TypeArrondi") {}

protected:
  void ConstruireTraductions() override;
};

class TModuleTraductionHttpWAI : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpWAI, TModuleTraductionHttp)
public:
  TModuleTraductionHttpWAI() : TModuleTraductionHttp(u"GlossaireWAI") {}

protected:
  void ConstruireTraductions() override;
};

class TModuleTraductionHttpFenetreMoyenneTableauResultats : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpFenetreMoyenneTableauResultats, TModuleTraductionHttp)
public:
  // The script's name has an underscore after "ObjetFenetre" that the class name lacks.
  TModuleTraductionHttpFenetreMoyenneTableauResultats() : TModuleTraductionHttp(u"ObjetFenetre_MoyenneTableauResultats") {}

protected:
  void ConstruireTraductions() override;
};

class TModuleTraductionHttpBtnImage : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpBtnImage, TModuleTraductionHttp)
public:
  // The script's name carries the "QLHtml." prefix, and the second name repeats it without the
  // prefix.
  TModuleTraductionHttpBtnImage() : TModuleTraductionHttp(u"QLHtml.BtnImage", u"BtnImage") {}

protected:
  void ConstruireTraductions() override;
};

class TModuleTraductionHttpAdresse : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpAdresse, TModuleTraductionHttp)
public:
  TModuleTraductionHttpAdresse() : TModuleTraductionHttp(u"GlossaireAdresse") {}

protected:
  void ConstruireTraductions() override;
};

class TModuleTraductionHttpAideContextuelle : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpAideContextuelle, TModuleTraductionHttp)
public:
  TModuleTraductionHttpAideContextuelle() : TModuleTraductionHttp(u"ObjetAideContextuelle") {}

protected:
  void ConstruireTraductions() override;
};

class TModuleTraductionHttpFenetreMatiere : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpFenetreMatiere, TModuleTraductionHttp)
public:
  // Registered for the script ObjetFenetre_SelectionMatiere, a longer name than the class
  // suggests.
  TModuleTraductionHttpFenetreMatiere() : TModuleTraductionHttp(u"ObjetFenetre_SelectionMatiere") {}

protected:
  void ConstruireTraductions() override;
};

class TModuleTraductionHttpFenetreUploadFichier : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpFenetreUploadFichier, TModuleTraductionHttp)
public:
  // The script's name is plural, "UploadFichiers", while the class name is singular.
  TModuleTraductionHttpFenetreUploadFichier() : TModuleTraductionHttp(u"ObjetFenetre_UploadFichiers") {}

protected:
  void ConstruireTraductions() override;
};

class TModuleTraductionHttpGenreBoiteMessage : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpGenreBoiteMessage, TModuleTraductionHttp)
public:
  // The class and its script share only the words "BoiteMessage", so look this module up by the
  // string given here.
  TModuleTraductionHttpGenreBoiteMessage() : TModuleTraductionHttp(u"Enumere_BoiteMessage") {}

protected:
  void ConstruireTraductions() override;
};

class TModuleTraductionHttpMessageBanner : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpMessageBanner, TModuleTraductionHttp)
public:
  TModuleTraductionHttpMessageBanner() : TModuleTraductionHttp(u"ObjetMessageAppBanner") {}

protected:
  void ConstruireTraductions() override;
};

class TModuleTraductionHttpDonneesListe_DevoirPeriode : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpDonneesListe_DevoirPeriode, TModuleTraductionHttp)
public:
  TModuleTraductionHttpDonneesListe_DevoirPeriode() : TModuleTraductionHttp(u"DonneesListe_DevoirPeriode") {}

protected:
  void ConstruireTraductions() override;
};

class TModuleTraductionHttpImgViewer : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpImgViewer, TModuleTraductionHttp)
public:
  // Same pair of names as for the image button: prefixed for the script, bare for the second
  // argument.
  TModuleTraductionHttpImgViewer() : TModuleTraductionHttp(u"QLHtml.ImgViewer", u"ImgViewer") {}

protected:
  void ConstruireTraductions() override;
};

class TModuleTraductionHttpFenetre_SelecteurCouleur : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpFenetre_SelecteurCouleur, TModuleTraductionHttp)
public:
  TModuleTraductionHttpFenetre_SelecteurCouleur() : TModuleTraductionHttp(u"ObjetFenetre_SelecteurCouleur") {}

protected:
  void ConstruireTraductions() override;
};

class TModuleTraductionHttpDocumentSignature : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpDocumentSignature, TModuleTraductionHttp)
public:
  // The "CP" stands in the middle of this script's name, before "DocumentSignature", and is absent
  // from the class name.
  TModuleTraductionHttpDocumentSignature() : TModuleTraductionHttp(u"GlossaireCPDocumentSignature") {}

protected:
  void ConstruireTraductions() override;
};

class TModuleTraductionHttpUtilitaireAdresseIP : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpUtilitaireAdresseIP, TModuleTraductionHttp)
public:
  TModuleTraductionHttpUtilitaireAdresseIP() : TModuleTraductionHttp(u"UtilitaireAdresseIP") {}

protected:
  void ConstruireTraductions() override;
};

class TModuleTraductionHttpFenetreImpression : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpFenetreImpression, TModuleTraductionHttp)
public:
  TModuleTraductionHttpFenetreImpression() : TModuleTraductionHttp(u"ObjetFenetre_Impression") {}

protected:
  void ConstruireTraductions() override;
};

class TModuleTraductionHttpGlossaireSelecFile : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpGlossaireSelecFile, TModuleTraductionHttp)
public:
  TModuleTraductionHttpGlossaireSelecFile() : TModuleTraductionHttp(u"GlossaireSelecFile") {}

protected:
  void ConstruireTraductions() override;
};

class TModuleTraductionHttpCasier : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpCasier, TModuleTraductionHttp)
public:
  // Here the "CP" comes last in the script's name, and the class name again omits it.
  TModuleTraductionHttpCasier() : TModuleTraductionHttp(u"GlossaireCasierCP") {}

protected:
  void ConstruireTraductions() override;
};

class TModuleTraductionHttpUtilitaireDocumentCP : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpUtilitaireDocumentCP, TModuleTraductionHttp)
public:
  TModuleTraductionHttpUtilitaireDocumentCP() : TModuleTraductionHttp(u"UtilitaireDocumentCP") {}

protected:
  void ConstruireTraductions() override;
};

class TModuleTraductionHttpCookieAnnonce : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpCookieAnnonce, TModuleTraductionHttp)
public:
  TModuleTraductionHttpCookieAnnonce() : TModuleTraductionHttp(u"CookieAnnonce") {}

protected:
  void ConstruireTraductions() override;
};

class TModuleTraductionHttpConsolesCP : public TModuleTraductionHttp {
  QL_CLASSE(TModuleTraductionHttpConsolesCP, TModuleTraductionHttp)
public:
  TModuleTraductionHttpConsolesCP() : TModuleTraductionHttp(u"GlossaireConsolesCP") {}

protected:
  void ConstruireTraductions() override;
};

// The modules every root block registers, in their order of creation; those
// whose scripts import their texts without exporting them come marked.
std::vector<TRef<IModuleTraductionHttp>> CreerModulesTraductionHttpCommuns();

} // namespace Quorlin
