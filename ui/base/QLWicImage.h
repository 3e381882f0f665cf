// Resizing of pictures, by one bicubic scaler of ours, and the texts of the
// imaging errors.
#pragma once

#include "platform/ihm/Bitmap.h"
#include "platform/rtl/ChaineRessource.h"

namespace Quorlin {

QL_RESSOURCE(QLWicImage, RS_ErreurWic_S, u"Erreur lors de l'utilisation de windowscodecs.dll (ERR %s)")

// Resized in place (alpha kept); nothing when the target is 1 pixel or
// less on a side or is already the picture's size.
void RedimensionnerGraphique(TBitmap& AGraphique, int32_t AWidth, int32_t AHeight);
// The error text of an imaging error code, named by its constant.
String MessageErreurWic(uint32_t ACode);

} // namespace Quorlin
