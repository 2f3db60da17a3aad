// Day-to-second intervals. A value is kept as the text Oracle prints for it, "+DD HH:MI:SS.FFFFFF"
// (the number of day digits and of fraction digits by the type's precisions), so that to_char
// of a stored interval is the text itself; arithmetic works in microseconds.

const IKI = (n) => String(n).padStart(2, '0');

/** The text of an interval of `us` microseconds, with `gun` day digits and `kesir` fraction digits. */
export function aralikMetni(us, gun = 2, kesir = 6) {
  const isaret = us < 0 ? '-' : '+';
  let m = Math.abs(Math.round(us));
  const g = Math.floor(m / 86400e6);
  m -= g * 86400e6;
  const sa = Math.floor(m / 3600e6);
  m -= sa * 3600e6;
  const dk = Math.floor(m / 60e6);
  m -= dk * 60e6;
  const sn = Math.floor(m / 1e6);
  const fr = m - sn * 1e6;
  const ks = kesir > 0 ? `.${String(fr).padStart(6, '0').padEnd(9, '0').slice(0, kesir)}` : '';
  return `${isaret}${String(g).padStart(gun, '0')} ${IKI(sa)}:${IKI(dk)}:${IKI(sn)}${ks}`;
}

const DESEN = /^([+-])(\d{1,9}) (\d{2}):(\d{2}):(\d{2})(?:\.(\d{1,9}))?$/;

/** The microseconds of an interval's text, or null for any other value. */
export function aralikCoz(v) {
  if (typeof v !== 'string') return null;
  const m = DESEN.exec(v);
  if (!m) return null;
  const us = ((Number(m[2]) * 24 + Number(m[3])) * 60 + Number(m[4])) * 60e6 + Number(m[5]) * 1e6
    + Number((m[6] ?? '').padEnd(6, '0').slice(0, 6));
  return m[1] === '-' ? -us : us;
}

/** What the driver hands over for an interval: its fields, as an IntervalDS has them. */
export function aralikNesnesi(v) {
  const m = DESEN.exec(String(v));
  if (!m) return String(v);
  const s = m[1] === '-' ? -1 : 1;
  return {
    days: s * Number(m[2]), hours: s * Number(m[3]), minutes: s * Number(m[4]), seconds: s * Number(m[5]),
    fseconds: s * Number((m[6] ?? '').padEnd(9, '0').slice(0, 9)),
  };
}
