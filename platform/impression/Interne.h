// What the units of platform/impression share about one another's Qt
// objects; not for use outside the folder.
#pragma once

class QPainter;

namespace Quorlin {

class TMetafile;

// The page played on a painter, its pixels scaled by AEchelleX and AEchelleY.
void RejouerMetafile(QPainter& APeintre, const TMetafile& AMetafile, double AEchelleX, double AEchelleY);

} // namespace Quorlin
