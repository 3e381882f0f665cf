// Feeds arbitrary bytes, as the console's settings file, to the reader of
// its list of remote controllers.  Every entry kept must name a port of 1 to
// 65535 and an identifier of its own, and must come back the same when
// written to its stored form and read again, with nothing left out; a
// crash, or an exception other than the document's own refusal, is a
// finding too.
#include "console/core/ListeServeursAdministresADistance.h"
#include "communication/UtilitairesWinsock.h"
#include "platform/xml/DomXml.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>

using namespace Quorlin;

namespace {

bool MemeEntree(const TypeServeurAdministreADistance& A, const TypeServeurAdministreADistance& B) {
  return A.AdresseServeur == B.AdresseServeur && A.PortServeur == B.PortServeur && A.Nom == B.Nom &&
         A.Description == B.Description && A.EmpreinteCertificat == B.EmpreinteCertificat &&
         A.AdresseIPRetenue.Famille == B.AdresseIPRetenue.Famille &&
         (A.AdresseIPRetenue.Famille == FamilleNonSpecifiee ||
          AdresseSocketVersChaine(A.AdresseIPRetenue) == AdresseSocketVersChaine(B.AdresseIPRetenue));
}

void Verifier(const TNoeudXml& AElement) {
  const TypeLectureListeServeursADistance lecture = LireListeServeursADistance(AElement);
  std::set<String> identifiants;
  for (const TypeServeurAdministreADistance& s : lecture.Serveurs) {
    if (s.PortServeur == 0) std::abort();
    if (!identifiants.insert(s.Identifiant).second) std::abort();
  }
  TDocumentXml copie = TDocumentXml::Nouveau();
  TNoeudXml element = copie.AjouterFils(copie.CreerElement(NomElementListeServeursADistance));
  EcrireListeServeursADistance(element, lecture.Actif, lecture.Serveurs);
  const TypeLectureListeServeursADistance relue = LireListeServeursADistance(element);
  if (relue.EntreesIllisibles != 0 || relue.Actif != lecture.Actif) std::abort();
  if (relue.Serveurs.size() != lecture.Serveurs.size()) std::abort();
  for (size_t i = 0; i < relue.Serveurs.size(); ++i)
    if (!MemeEntree(relue.Serveurs[i], lecture.Serveurs[i])) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  TDocumentXml document;
  try {
    document = TDocumentXml::DepuisOctets(AOctets, ATaille);
  } catch (const EDomXml&) {
    // Not XML: the settings file is set aside before the list reads it.
    return 0;
  }
  const TNoeudXml racine = document.Racine();
  if (!racine) return 0;
  // The list's element under the root, as the settings file holds it, or
  // any element read as one.
  Verifier(racine);
  for (const TNoeudXml& fils : racine.Fils())
    if (fils.Genre() == TypeNoeudXml::nxElement && fils.Nom() == NomElementListeServeursADistance) Verifier(fils);
  return 0;
}
