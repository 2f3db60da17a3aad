// Texts of the left panel's frame: the connection search, a box's header menu and the worksheet
// opened on a connection from its menu.
import type { MesajCifti } from './tipler';

export const SOL_PANEL_METINLERI: Record<string, MesajCifti> = {
  'solpanel.baglanti-ara': ['Search connections', 'Bağlantılarda ara'],
  'solpanel.baglanti-ara-yer': ['Name or group…', 'Ad ya da grup…'],
  'solpanel.baglanti-ara-kapat': ['Close the search', 'Aramayı kapat'],
  'solpanel.baglanti-ara-bos': ['No connection matches “{0}”', '“{0}” ile eşleşen bağlantı yok'],
  'solpanel.panel-yukari': ['Move up', 'Yukarı taşı'],
  'solpanel.panel-asagi': ['Move down', 'Aşağı taşı'],
  'solpanel.panel-kapat': ['Close panel', 'Paneli kapat'],
  'solpanel.menu-worksheet-ac': ['Open a worksheet', 'Worksheet aç'],
};
