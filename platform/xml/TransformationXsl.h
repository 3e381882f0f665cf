// XSL transformations (XSLT 1.0) of a document by a style sheet, on
// libxslt.  Neither may read or write a file or reach the network: the
// document() function, xsl:import/include of a location and any output
// document are refused.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"

#include <string>

namespace Quorlin {

QL_RESSOURCE(TransformationXsl, RS_FeuilleStyleInvalide_S, u"Feuille de style XSL invalide : %s")
QL_RESSOURCE(TransformationXsl, RS_DocumentXslInvalide_S, u"Document à transformer invalide : %s")
QL_RESSOURCE(TransformationXsl, RS_TransformationImpossible_S, u"La transformation XSL a échoué : %s")

QL_EXCEPTION(ETransformationXsl, Exception)

// The result of the transformation as the style sheet's output writes it.
// ETransformationXsl when a text does not read or the transformation fails.
std::string TransformerXsl(std::string_view AFeuilleStyle, std::string_view ADocument);

} // namespace Quorlin
