// The user session: what kind of client opened it, who it is for, the peer
// it belongs to, and its extensions by GUID (the rights objects among
// them).  An invalidated session still tells its identifier; every other
// question raises "Session invalide".
#pragma once

#include "database/bases/I_SessionUtilisateur.h"

#include <memory>

namespace Quorlin {

QL_RESSOURCE(SessionUtilisateur, RS_SessionInvalide, u"Session invalide")

QL_ENUMERATION(EtatSession, Invalide, EnFermeture, Valide)

class TSessionUtilisateur : public TImplemente<TObjetInterfacable, ISessionUtilisateur> {
  QL_CLASSE(TSessionUtilisateur, TObjetInterfacable)
public:
  // The session owns AQui.
  TSessionUtilisateur(TypeGenreSession AGenreSession, const TGUID& AIdSession, const TGUID& AIdInterlocuteur,
                      TQui* AQui, const TypeInfosQuiSession& AInfosQui);
  ~TSessionUtilisateur() override;

  void ViderCaches() override;
  void Invalider() override;
  TypeGenreSession GetGenreSession() override;
  TGUID GetIdSession() override { return FIdSession; }
  TGUID GetIdInterlocuteur() override;
  bool EstValide() override { return FEtat == EtatSession::Valide; }
  TQui* GetQui() override;
  void AjouterExtension(const TGUID& AGuid, IInterface* AExtension) override;
  void AjouterExtensionTemporaire(const TGUID& AGuid, IInterface* AExtension) override;
  void RetirerExtensionTemporaire(const TGUID& AGuid) override;
  TDictionnaireExtensions* Extensions() override;
  TypeInfosQuiSession GetInfosQui() override;
  bool ConnaitExtension(const TGUID& AGuid) override;
  bool TryGetExtension(const TGUID& AGuid, TRef<IInterface>& AExtension) override;

  // Every operation still answers; only EstValide says no.
  void MarquerFermeture() { FEtat = EtatSession::EnFermeture; }
  EtatSession Etat() const { return FEtat; }

private:
  void VerifierValide() const;

  TypeGenreSession FGenreSession;
  TGUID FIdSession;
  TGUID FIdInterlocuteur;
  EtatSession FEtat = EtatSession::Valide;
  std::unique_ptr<TDictionnaireExtensions> FExtensions;
  std::unique_ptr<TDictionnaireExtensions> FExtensionsTemporaires;
  std::unique_ptr<TQui, TLibereurObjet> FQui;
  TypeInfosQuiSession FInfosQui;
};

// The server's administrator at a first connection (no user article).
class TQuiAdminServeur : public TQui {
  QL_CLASSE(TQuiAdminServeur, TQui)
public:
  explicit TQuiAdminServeur(uint32_t AIdent) : FIdent(AIdent) {}
  uint32_t GetIdent() override { return FIdent; }
  uint32_t GetNumeroArticle() override { return 0; }
  uint8_t GetGenre() override { return 255; }
  String GetNom(uint8_t) override { return u"Admin"; }

private:
  uint32_t FIdent;
};

// Reserved user identifiers.
inline constexpr uint32_t IdentAdministrateurServeur = 0xFFFFFFFFu;
inline constexpr uint32_t IdentReserve = 0xFFFFFFFEu;

} // namespace Quorlin
