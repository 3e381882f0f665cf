#include "sessions/login/MemorisationJetonReconnexionAutoDoubleAuth.h"

#include "foundation/EntitesSgml.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/FichierAtomique.h"
#include "platform/rtl/Flux.h"
#include "security/Hachage.h"
#include "serialisation/BinaryFormatter.h"

#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

#include <sys/stat.h>

namespace Quorlin {

namespace DetailJetonsReconnexion {

namespace fs = std::filesystem;

// Each entry takes at least its 4-byte length.
constexpr int64_t TailleMinEntree = 4;

String AvecSeparateur(String ADossier) {
  if (!ADossier.empty() && ADossier.back() != u'/') ADossier += u'/';
  return ADossier;
}

// A save killed half-way leaves its temporary file: nobody else writes
// beside the store's file.
void SupprimerTemporairesOublies(const fs::path& AFichier) {
  std::error_code e;
  const std::string prefixe = AFichier.filename().string() + ".~";
  for (fs::directory_iterator it(AFichier.parent_path(), e), fin; !e && it != fin; it.increment(e))
    if (it->path().filename().string().rfind(prefixe, 0) == 0) fs::remove(it->path(), e);
}

} // namespace DetailJetonsReconnexion


TMemorisationJetonReconnexionAutoDoubleAuth::TMemorisationJetonReconnexionAutoDoubleAuth(
    int64_t ADelaiSecondesConservation, String ADossier, TypeHorlogeTicks AHorloge)
    : FDossier(DetailJetonsReconnexion::AvecSeparateur(std::move(ADossier))), FHorloge(AHorloge),
      FDelaiConservation(ADelaiSecondesConservation * 1000) {
  if (!FDossier.empty()) ::mkdir(U8(FDossier).c_str(), 0700);
  Charger();
}

TMemorisationJetonReconnexionAutoDoubleAuth::~TMemorisationJetonReconnexionAutoDoubleAuth() { Sauvegarder(); }

String TMemorisationJetonReconnexionAutoDoubleAuth::CheminFichier() const {
  return FDossier + NomFichierJetonsReconnexion;
}

String TMemorisationJetonReconnexionAutoDoubleAuth::CleStockee(StringView ACleUniqueUtilisateur,
                                                              const TypeMotDePasseOffusque& AJeton) {
  const String cle = String(ACleUniqueUtilisateur) + u"-" + AJeton.GetHexa();
  return OctetsVersHexa(HacherTexteSHA256(cle), true);
}

void TMemorisationJetonReconnexionAutoDoubleAuth::AjouterJeton(
    StringView ACleUniqueUtilisateur, const TypeMotDePasseOffusque& AJetonReconnexionDoubleAuth) {
  const String cle = CleStockee(ACleUniqueUtilisateur, AJetonReconnexionDoubleAuth);
  std::lock_guard verrou(FVerrou);
  FMemorisation[cle] = FHorloge() + FDelaiConservation;
}

bool TMemorisationJetonReconnexionAutoDoubleAuth::EstUnJetonConnu(
    StringView ACleUniqueUtilisateur, const TypeMotDePasseOffusque& AJetonReconnexionDoubleAuth) {
  // The lookup is by a digest of the token: its timing tells nothing of it.
  const String cle = CleStockee(ACleUniqueUtilisateur, AJetonReconnexionDoubleAuth);
  std::lock_guard verrou(FVerrou);
  PurgerSansVerrou();
  return FMemorisation.erase(cle) == 1;
}

size_t TMemorisationJetonReconnexionAutoDoubleAuth::NombreJetons() {
  std::lock_guard verrou(FVerrou);
  return FMemorisation.size();
}

void TMemorisationJetonReconnexionAutoDoubleAuth::PurgerSansVerrou() {
  const int64_t maintenant = FHorloge();
  std::erase_if(FMemorisation, [maintenant](const auto& APaire) { return APaire.second < maintenant; });
}

TBytes TMemorisationJetonReconnexionAutoDoubleAuth::EncoderFichier(const std::vector<String>& ACles) {
  TBytesStream flux;
  {
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> formateur(
        Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    formateur->EcrireInt32(static_cast<int32_t>(ACles.size()));
    for (const String& cle : ACles) formateur->EcrireString(TypeMotDePasseOffusque::Create(cle).GetHexa());
  }
  return flux.ExtraireBytes();
}

std::vector<String> TMemorisationJetonReconnexionAutoDoubleAuth::DecoderFichier(const TBytes& AOctets) {
  std::vector<String> cles;
  std::set<String> vues;
  try {
    TBytesStream flux(AOctets);
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> formateur(
        Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    const int32_t n = formateur->LireInt32();
    // A count the file cannot hold is damage, not a reason to loop.
    if (n < 0 || n > formateur->OctetsRestants() / DetailJetonsReconnexion::TailleMinEntree) return cles;
    for (int32_t i = 0; i < n; ++i) {
      const String cle = TypeMotDePasseOffusque::CreateHexa(formateur->LireString()).GetEnClair();
      if (vues.insert(cle).second) cles.push_back(cle);
    }
  } catch (const std::exception&) {
    // Damage: the keys before it are kept.
  }
  return cles;
}

void TMemorisationJetonReconnexionAutoDoubleAuth::Charger() {
  const std::filesystem::path fichier(U8(CheminFichier()));
  DetailJetonsReconnexion::SupprimerTemporairesOublies(fichier);
  std::error_code e;
  if (!std::filesystem::exists(fichier, e)) return;
  TBytes octets;
  try {
    TFileStream flux(CheminFichier(), fmOpenRead | fmShareDenyWrite);
    const int64_t taille = flux.GetSize();
    octets.resize(static_cast<size_t>(taille));
    if (taille > 0) flux.ReadBuffer(octets.data(), taille);
  } catch (const std::exception&) {
    octets.clear();
  }
  const int64_t expiration = FHorloge() + FDelaiConservation;
  {
    std::lock_guard verrou(FVerrou);
    for (const String& cle : DecoderFichier(octets)) FMemorisation.emplace(cle, expiration);
  }
  std::filesystem::remove(fichier, e);
}

void TMemorisationJetonReconnexionAutoDoubleAuth::Sauvegarder() {
  try {
    std::vector<String> cles;
    {
      std::lock_guard verrou(FVerrou);
      PurgerSansVerrou();
      for (const auto& [cle, echeance] : FMemorisation) cles.push_back(cle);
    }
    if (cles.empty()) return;
    const TBytes octets = EncoderFichier(cles);
    RemplacerFichierAtomique(CheminFichier(), octets.data(), octets.size(), 0600);
  } catch (const std::exception&) {
    // Losing the tokens only asks their users for the second factor again.
  }
}

} // namespace Quorlin
