// What the page's first scripts (Sources/NamespaceQL.js) declare for every
// other one.
declare const QL: {
  estDebug: boolean;
  estMobile: boolean;
  fModule: {
    (ADescription: {f: Function; fn: string}): void;
    require(ANom: string): any;
    estInscrit(ANom: string): boolean;
  };
  require(ANom: string): any;
};
// A module of the page, found by name; used for the modules loaded later
// than the one that requires them (deferred groups) and for the server's
// generated scripts.
declare function require(ANom: string): any;
declare function assert(ACondition: unknown, AMessage?: string): void;
