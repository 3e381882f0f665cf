// What the units of platform/impression share about one another's Qt
// objects; not for use outside the folder.
#pragma once

class QPicture;

namespace Quorlin {

class TMetafile;

struct TAccesMetafile {
  static const QPicture& Image(const TMetafile& AMetafile);
};

} // namespace Quorlin
