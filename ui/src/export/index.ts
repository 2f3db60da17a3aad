export { ExportSihirbaz, type ExportSihirbazOzellikleri } from './ExportSihirbaz';
export type { Onceden } from './ayarlar';
