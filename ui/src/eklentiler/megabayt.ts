/** Bytes as whole megabytes (1024 × 1024). */
export function megabayt(bayt: number): number {
  return Math.round(bayt / 1048576);
}
