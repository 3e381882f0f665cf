// The scrambled forms in which the controller takes a login and a password
// (its hexadecimal "Chiffre" parameters): the same scheme as the program's,
// which only keeps the clear text out of sight and holds no secret.
//
// Block for n clear bytes (UTF-8 of the trimmed text): a 4-byte seed, then
// the bytes padded to L = (n OR 15) + 1 with L - n bytes of value L - n,
// XORed with a key stream drawn from the seed.  The hexadecimal form is the
// block in capitals followed by the comparison mode's rank as 4 bytes
// little-endian (1: case ignored, for logins; 0 for passwords).

const CTailleTable = 61;

class FluxCle {
  private FA = 0x6a3d;
  private FB = 0x91c5;
  private FC = 0x2e87;
  private FD = 0xd4f1;
  private FK = 0;
  private FK2 = 1;
  private readonly FTable: number[] = [];

  constructor(AGraine: Uint8Array) {
    for (let i = 0; i < 4; ++i) {
      const c = AGraine[i];
      this.FA = (c + this.pasAC()) & 0xffff;
      this.FB = (c + this.pasAD()) & 0xffff;
      this.FC = (c + this.pasBC()) & 0xffff;
      this.FD = (c + this.pasBD(false)) & 0xffff;
    }
    for (let i = 0; i < CTailleTable; ++i) this.FTable.push(this.pasAC());
  }

  // One step over a pair of the state: the first takes the second's value,
  // the second the byte-swapped sum of both and the counter.
  private static pas(AX: number, AY: number, ACompteur: number): [number, number] {
    const t = (AX + AY + ACompteur) & 0xffff;
    return [AY, ((t << 8) | (t >> 8)) & 0xffff];
  }

  private pasAC(): number {
    [this.FA, this.FC] = FluxCle.pas(this.FA, this.FC, this.FK);
    this.FK = (this.FK + 1) & 0xffff;
    return this.FC;
  }

  private pasAD(): number {
    [this.FA, this.FD] = FluxCle.pas(this.FA, this.FD, this.FK);
    this.FK = (this.FK + 1) & 0xffff;
    return this.FD;
  }

  private pasBC(): number {
    [this.FB, this.FC] = FluxCle.pas(this.FB, this.FC, this.FK);
    this.FK = (this.FK + 1) & 0xffff;
    return this.FC;
  }

  // ASecond: the stream's own counter rather than the seeding one.
  private pasBD(ASecond: boolean): number {
    [this.FB, this.FD] = FluxCle.pas(this.FB, this.FD, ASecond ? this.FK2 : this.FK);
    if (ASecond) this.FK2 = (this.FK2 + 1) & 0xffff;
    else this.FK = (this.FK + 1) & 0xffff;
    return this.FD;
  }

  appliquer(AOctets: Uint8Array, ADebut: number): void {
    for (let i = ADebut; i < AOctets.length; i += 2) {
      const indice = this.pasBD(true) % CTailleTable;
      const mot = this.FTable[indice];
      this.FTable[indice] = this.pasAC();
      AOctets[i] ^= mot & 0xff;
      if (i + 1 < AOctets.length) AOctets[i + 1] ^= mot >> 8;
    }
  }
}

function grainAleatoire(): Uint8Array {
  const g = new Uint8Array(4);
  crypto.getRandomValues(g);
  return g;
}

// The block of AOctets; AGraine (4 bytes) for the tests only.
function offusquerOctets(AOctets: Uint8Array, AGraine?: Uint8Array): Uint8Array {
  const n = AOctets.length;
  const l = (n | 15) + 1;
  const bloc = new Uint8Array(4 + l).fill(l - n);
  bloc.set((AGraine || grainAleatoire()).subarray(0, 4), 0);
  bloc.set(AOctets, 4);
  new FluxCle(bloc.subarray(0, 4)).appliquer(bloc.subarray(4), 0);
  return bloc;
}

// Trimmed of the characters at or below U+0020, as the program trims.
function retirerBlancs(ATexte: string): string {
  let d = 0;
  let f = ATexte.length;
  while (d < f && ATexte.charCodeAt(d) <= 0x20) ++d;
  while (f > d && ATexte.charCodeAt(f - 1) <= 0x20) --f;
  return ATexte.substring(d, f);
}

function hexa(AOctets: Uint8Array): string {
  let r = '';
  for (const o of Array.from(AOctets)) r += (o < 16 ? '0' : '') + o.toString(16).toUpperCase();
  return r;
}

function formeHexa(ATexte: string, AIgnorerCasse: boolean, AGraine?: Uint8Array): string {
  const octets = new TextEncoder().encode(retirerBlancs(ATexte));
  const bloc = offusquerOctets(octets, AGraine);
  octets.fill(0);
  return hexa(bloc) + (AIgnorerCasse ? '01000000' : '00000000');
}

function loginChiffre(ALogin: string, AGraine?: Uint8Array): string {
  return formeHexa(ALogin, true, AGraine);
}

function motDePasseChiffre(AMotDePasse: string, AGraine?: Uint8Array): string {
  return formeHexa(AMotDePasse, false, AGraine);
}

export {offusquerOctets, loginChiffre, motDePasseChiffre};
