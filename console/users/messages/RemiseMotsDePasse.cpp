#include "console/users/messages/RemiseMotsDePasse.h"

#include "console/users/messages/FrameEchangeMessage.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/TableUTI_Utilisateur.h"

namespace Quorlin {

void RemettreMotsDePasseUtilisateurs(TBaseXiUTI* ABase, IInformationApplication* AInformation,
                                     const std::vector<uint32_t>& AUtilisateurs) {
  if (!ABase) return;
  std::vector<TypeMotDePasseRemis> motsDePasse;
  for (uint32_t numero : AUtilisateurs) {
    TypeUtilisateur utilisateur;
    if (!ABase->Utilisateur()->Lire(numero, utilisateur)) continue;
    const TypeSecretAuthentification& secret = utilisateur.SecretAuthentification;
    if (!secret.EstUnMotDePasseInitial() || secret.EstUnMotDePasseVide()) continue;
    // The initial password is the one the copy shows in clear.
    motsDePasse.push_back({DestinataireUtilisateur(ABase, utilisateur), secret.Login.GetEnClair(),
                           secret.StrMotDePasseEdition(false)});
  }
  TFrameEchangeMessage::AfficherMotsDePasse(motsDePasse, AInformation);
}

} // namespace Quorlin
