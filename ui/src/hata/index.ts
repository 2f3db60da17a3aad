export * from './hataMetni';
export { HataKarti } from './HataKarti';
export * from './gitHatasi';
