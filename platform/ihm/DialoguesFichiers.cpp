#include "platform/ihm/DialoguesFichiers.h"

#include "platform/ihm/Form.h"
#include "platform/ihm/Interne.h"
#include "platform/ihm/TypesFichiers.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QSize>
#include <QStringList>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace Quorlin {

namespace {

TReponseDialogueFichier GReponseDialogueFichier;

QString ChaineDialogue(StringView A) { return QString::fromUtf16(A.data(), qsizetype(A.size())); }

// The folder shown when the caller gives none: the last one a dialog
// confirmed in, else the user's home (never the process's current folder,
// which another dialog may have moved).
QString GDernierDossier;

// "Texte (*.txt *.text)": the masks of one type as Qt lists them, once.  A
// name that already ends with its masks between parentheses ("Fichier CSV
// (*.csv)", as the callers' filters write it for the original dialogs) loses
// them: the dialog writes the masks itself.
QString FiltreQt(const TypeTypeFichierDialogue& AType) {
  QString masques = ChaineDialogue(AType.Masque).replace(u';', u' ').simplified();
  if (masques.isEmpty()) masques = QStringLiteral("*");
  QString nom = ChaineDialogue(AType.Nom).trimmed();
  if (nom.endsWith(u')')) {
    const qsizetype ouvrante = nom.lastIndexOf(u'(');
    if (ouvrante > 0) {
      const QString dedans = nom.mid(ouvrante + 1, nom.size() - ouvrante - 2).replace(u';', u' ').simplified();
      if (dedans.compare(masques, Qt::CaseInsensitive) == 0) nom = nom.left(ouvrante).trimmed();
    }
  }
  return nom + QStringLiteral(" (") + masques + u')';
}

// Qt's file list writes sizes and dates by the system's locale (the C
// locale's "6.46 KiB", "29 Dec 2026"): the chooser shows them in the
// interface's language instead, Qt's default locale (see Langue.h).
// A file's type is the name of the caller's filter it matches, else the
// kind its extension names: Qt reads the file's content for it and took a
// users file for a "image TGA".
class TListeFichiersDansLaLangue : public QIdentityProxyModel {
public:
  struct TypeFiltre {
    QString Nom;
    QStringList Masques;
  };
  TListeFichiersDansLaLangue(QObject* AParent, std::vector<TypeFiltre> AFiltres)
      : QIdentityProxyModel(AParent), FFiltres(std::move(AFiltres)) {}

  QVariant data(const QModelIndex& AIndice, int ARole) const override {
    const auto* fichiers = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (ARole != Qt::DisplayRole || !fichiers || !AIndice.isValid()) return QIdentityProxyModel::data(AIndice, ARole);
    const QModelIndex source = mapToSource(AIndice);
    switch (AIndice.column()) {
      case 1:
        if (fichiers->isDir(source)) break;
        return QLocale().formattedDataSize(fichiers->size(source));
      case 2: {
        if (fichiers->isDir(source)) break;
        const QString nom = fichiers->fileName(source.siblingAtColumn(0));
        for (const TypeFiltre& f : FFiltres)
          for (const QString& masque : f.Masques)
            if (masque != QStringLiteral("*") && masque != QStringLiteral("*.*") && QDir::match(masque, nom))
              return f.Nom;
        return ChaineDialogue(NomTypeDuFichier(nom.toStdU16String()));
      }
      case 3: {
        const QDateTime modification = fichiers->lastModified(source);
        if (modification.isValid()) return QLocale().toString(modification, QLocale::ShortFormat);
        break;
      }
      default: break;
    }
    return QIdentityProxyModel::data(AIndice, ARole);
  }

private:
  std::vector<TypeFiltre> FFiltres;
};

QString DossierInitial(const TypeDemandeDialogueFichier& ADemande) {
  if (!ADemande.Dossier.empty()) {
    const QString dossier = ChaineDialogue(ADemande.Dossier);
    if (QDir(dossier).exists()) return dossier;
  }
  if (!GDernierDossier.isEmpty() && QDir(GDernierDossier).exists()) return GDernierDossier;
  return QDir::homePath();
}

// The side pane of places ("Ordinateur", the home folder…) as wide as its
// longest entry with its icon, up to a third of the dialog: Qt's default
// width cut them, more so at a larger resolution.
// Returns the width the pane gained over its own default, which the dialog
// gains too so that the file list keeps its room.
int LargeurDesRaccourcis(QFileDialog& ADialogue) {
  auto* raccourcis = ADialogue.findChild<QListView*>(QStringLiteral("sidebar"));
  if (!raccourcis || !raccourcis->model()) return 0;
  const QFontMetrics metriques(raccourcis->font());
  const QAbstractItemModel* modele = raccourcis->model();
  int texte = 0;
  for (int ligne = 0; ligne < modele->rowCount(); ++ligne)
    texte = std::max(texte, metriques.horizontalAdvance(modele->index(ligne, 0).data(Qt::DisplayRole).toString()));
  if (texte == 0) return 0;
  const int icone = std::max(raccourcis->iconSize().width(), metriques.height());
  QStyle* style = raccourcis->style();
  const int marges = 2 * raccourcis->frameWidth() + style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, raccourcis) +
                     style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, raccourcis) * 4 +
                     metriques.averageCharWidth() * 3;
  const int voulue = std::min(texte + icone + marges, ADialogue.width() / 3);
  const int avant = std::max(raccourcis->minimumWidth(), raccourcis->sizeHint().width());
  if (raccourcis->minimumWidth() < voulue) raccourcis->setMinimumWidth(voulue);
  return std::max(0, voulue - avant);
}

} // namespace

TReponseDialogueFichier DefinirReponseDialogueFichier(TReponseDialogueFichier AReponse) {
  TReponseDialogueFichier ancienne = std::move(GReponseDialogueFichier);
  GReponseDialogueFichier = std::move(AReponse);
  return ancienne;
}

bool ExecuterDialogueFichier(const TypeDemandeDialogueFichier& ADemande, std::vector<String>& AChoix) {
  AChoix.clear();
  if (GReponseDialogueFichier) return GReponseDialogueFichier(ADemande, AChoix);

  QWidget* parent = ADemande.Parent ? WidgetDe(ADemande.Parent) : nullptr;
  QFileDialog dialogue(parent);
  dialogue.setOption(QFileDialog::DontUseNativeDialog, true);
  std::vector<TListeFichiersDansLaLangue::TypeFiltre> types;
  for (const TypeTypeFichierDialogue& t : ADemande.Types) {
    const QString filtre = FiltreQt(t);
    const qsizetype ouvrante = filtre.lastIndexOf(u'(');
    // The name without its masks, as the filter's box shows it.
    types.push_back({filtre.left(ouvrante).trimmed(),
                     filtre.mid(ouvrante + 1, filtre.size() - ouvrante - 2).split(u' ', Qt::SkipEmptyParts)});
  }
  dialogue.setProxyModel(new TListeFichiersDansLaLangue(&dialogue, std::move(types)));
  // The size, type and date columns as wide as their longest text, their
  // title included ("Dernière modification" was cut); the name takes the rest.
  if (auto* details = dialogue.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* entete = details->header();
    entete->setStretchLastSection(false);
    entete->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int colonne = 1; colonne < entete->count(); ++colonne)
      entete->setSectionResizeMode(colonne, QHeaderView::ResizeToContents);
  }
  const TFileDialogOptions& o = ADemande.Options;
  if (!ADemande.Titre.empty()) dialogue.setWindowTitle(ChaineDialogue(ADemande.Titre));
  if (!ADemande.LibelleBouton.empty()) dialogue.setLabelText(QFileDialog::Accept, ChaineDialogue(ADemande.LibelleBouton));
  if (o.Contient(TFileDialogOption::fdoPickFolders)) {
    dialogue.setFileMode(QFileDialog::Directory);
    dialogue.setOption(QFileDialog::ShowDirsOnly, true);
  } else if (ADemande.Enregistrement) {
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setFileMode(QFileDialog::AnyFile);
    dialogue.setOption(QFileDialog::DontConfirmOverwrite, !o.Contient(TFileDialogOption::fdoOverWritePrompt));
  } else {
    dialogue.setFileMode(o.Contient(TFileDialogOption::fdoAllowMultiSelect) ? QFileDialog::ExistingFiles
                                                                              : QFileDialog::ExistingFile);
  }
  if (o.Contient(TFileDialogOption::fdoNoDereferenceLinks)) dialogue.setOption(QFileDialog::DontResolveSymlinks, true);
  if (o.Contient(TFileDialogOption::fdoForceShowHidden))
    dialogue.setFilter(dialogue.filter() | QDir::Hidden | QDir::System);
  QStringList filtres;
  for (const TypeTypeFichierDialogue& t : ADemande.Types) filtres << FiltreQt(t);
  if (!filtres.isEmpty()) dialogue.setNameFilters(filtres);
  if (!ADemande.ExtensionDefaut.empty()) dialogue.setDefaultSuffix(ChaineDialogue(ADemande.ExtensionDefaut));
  dialogue.setDirectory(DossierInitial(ADemande));
  // Room for a name and its size, type and date beside it, at the font's
  // size (the dialog's own default cuts them at a larger resolution).
  const QFontMetrics metriques(dialogue.font());
  dialogue.resize(dialogue.sizeHint().expandedTo(QSize(metriques.averageCharWidth() * 110, metriques.height() * 30)));
  // The places' pane wider, the dialog as much wider: the names of the
  // files keep their column (they were cut to "e…n").
  if (const int ajout = LargeurDesRaccourcis(dialogue); ajout > 0)
    dialogue.resize(dialogue.width() + ajout + metriques.averageCharWidth() * 12, dialogue.height());
  if (!ADemande.NomPropose.empty()) dialogue.selectFile(ChaineDialogue(ADemande.NomPropose));

  if (dialogue.exec() != QDialog::Accepted) return false;
  for (const QString& f : dialogue.selectedFiles()) AChoix.push_back(f.toStdU16String());
  if (!AChoix.empty()) GDernierDossier = dialogue.directory().absolutePath();
  return !AChoix.empty();
}

} // namespace Quorlin
